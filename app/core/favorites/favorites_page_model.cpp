/*
 * Backs the favourites page: it picks the kind of body, orders the cards and opens the one tapped.
 * The channels are fixed at construction, so only the sort mode changes afterwards. Drawing and
 * tapping both go through shown(), which keeps an index from the view pointing at the card the
 * user sees. A change of mode emits sortChanged, and the new order is computed when next asked
 * for.
 */
#include "core/favorites/favorites_page_model.h"

#include <algorithm>
#include <memory>

#include "core/widgets/channel_value.h"

namespace tavix {

QList<Channel> sortFavorites(const QList<Channel>& channels, FavoritesSortMode mode) {
    QList<Channel> sorted = channels;
    if (mode == FavoritesSortMode::Rating) {
        // Stable, so titles with equal ratings keep the order they were given in.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Channel& a, const Channel& b) {
            return a.tmdbRating().value_or(0) > b.tmdbRating().value_or(0);
        });
    } else if (mode == FavoritesSortMode::Year) {
        std::stable_sort(sorted.begin(), sorted.end(), [](const Channel& a, const Channel& b) {
            return a.tmdbYear().value_or(0) > b.tmdbYear().value_or(0);
        });
    }
    return sorted;
}

bool favoritesGridKeepsRight(int index, int count, int columns) {
    if (index < 0 || index >= count)
        return false;
    // With 7 cards in 3 columns this holds for indexes 2, 5 and 6. Testing columns <= 1 first also
    // keeps the modulo from dividing by zero.
    return index == count - 1 || columns <= 1 || (index + 1) % columns == 0;
}

FavoritesPageModel::FavoritesPageModel(Dependencies deps, QString title, QList<Channel> channels,
                                       QString language, QObject* parent)
    : QObject(parent),
      m_deps(std::move(deps)),
      m_title(std::move(title)),
      m_channels(std::move(channels)),
      m_language(std::move(language)) {}

QString FavoritesPageModel::body() const {
    // Must come first, because all_of is true for an empty list and would report "live".
    if (m_channels.isEmpty())
        return QStringLiteral("empty");
    const bool allLive = std::all_of(m_channels.cbegin(), m_channels.cend(),
                                     [](const Channel& channel) { return channel.isLive(); });
    return allLive ? QStringLiteral("live") : QStringLiteral("grid");
}

QString FavoritesPageModel::countText() const {
    return qtTrId(body() == QLatin1String("live") ? "favorites_page_channels" : "favorites_page_items")
        .arg(m_channels.size());
}

QStringList FavoritesPageModel::sortLabels() const {
    return {qtTrId("common_name"), qtTrId("common_rating"), qtTrId("common_year")};
}

const QList<Channel>& FavoritesPageModel::shown() const {
    // The live list keeps the order it was given.
    if (body() != QLatin1String("grid"))
        return m_channels;
    // The cached mode starts unset, so the first call fills the cache even for Name. The mode
    // alone can serve as the key because m_channels does not change. The returned reference shows
    // new contents after a later sort.
    if (m_cachedMode != m_mode) {
        m_cached = sortFavorites(m_channels, m_mode);
        m_cachedMode = m_mode;
        ++m_sortCount;
    }
    return m_cached;
}

QVariantList FavoritesPageModel::channelsForView() const {
    QVariantList values;
    for (const Channel& channel : shown())
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

void FavoritesPageModel::setSortMode(int mode) {
    // The range check makes the cast below valid and relies on Year being the last enumerator.
    // Choosing the current mode again emits no signal.
    if (mode < 0 || mode > static_cast<int>(FavoritesSortMode::Year) || mode == static_cast<int>(m_mode))
        return;
    m_mode = static_cast<FavoritesSortMode>(mode);
    Q_EMIT sortChanged();
}

void FavoritesPageModel::tap(int index) {
    const QList<Channel>& channels = shown();
    if (index < 0 || index >= channels.size())
        return;
    const Channel& channel = channels.at(index);
    // A placeholder has nothing to open, so the tap is ignored.
    if (channel.isComingSoon())
        return;
    if (channel.isLive()) {
        // The grid zaps only among its own live channels, in the order shown.
        QList<Channel> zapping;
        for (const Channel& other : channels) {
            if (other.isLive())
                zapping.append(other);
        }
        // Both callbacks are optional; calling an empty std::function would throw.
        if (m_deps.openLive)
            m_deps.openLive(channel, zapping, channel.localizedTitle(m_language));
        return;
    }
    if (m_deps.push)
        m_deps.push(channel.detailRoute());
}

bool FavoritesPageModel::keepsRight(int index, int columns) const {
    // The unsorted list serves for the count, since sorting does not change the number of cards.
    return favoritesGridKeepsRight(index, static_cast<int>(m_channels.size()), columns);
}

}  // namespace tavix
