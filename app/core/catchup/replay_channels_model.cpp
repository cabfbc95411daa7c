/*
 * Turns the live catalogue and the pages of one category into the tiles of its archived channels.
 * refresh() is the hub: construction, new dependencies, a new selection and a changed holder all
 * run through it. It filters the categories, has the selected one watched, reads its feed and
 * emits changed() only when what is shown differs from the last time. The other user actions call
 * a dependency, and what comes of them arrives with a later refresh().
 */
#include "core/catchup/replay_channels_model.h"

#include <QVariantMap>
#include <memory>

#include "core/catchup/catchup_texts.h"
#include "core/widgets/channel_value.h"

namespace tavix {

ReplayChannelsModel::ReplayChannelsModel(ReplayChannelsDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    refresh();
}

void ReplayChannelsModel::setDependencies(ReplayChannelsDependencies deps) {
    m_deps = std::move(deps);
    // The new watchPage knows of no category yet. With the old id kept, refresh() would take the
    // category as watched and never ask. m_selectedId stays, so the selection survives if the new
    // catalogue lists that id.
    m_watchedId.clear();
    refresh();
}

bool ReplayChannelsModel::isCatchupCapable(const Channel& channel) {
    return channel.type() == QLatin1String("live") && channel.tvArchive() && channel.xtreamId().has_value();
}

QList<Channel> ReplayChannelsModel::catchupCapable(const QList<Channel>& channels) {
    QList<Channel> capable;
    for (const Channel& channel : channels) {
        if (isCatchupCapable(channel))
            capable.append(channel);
    }
    return capable;
}

void ReplayChannelsModel::refresh() {
    m_catalogue = m_deps.catalogue ? m_deps.catalogue() : AsyncValue<QList<CategoryWithChannels>>();
    m_kept.clear();
    // A catalogue with an error keeps no category even if it still carries a value, in line with
    // status(), which reports the error first.
    if (m_catalogue.hasValue() && !m_catalogue.hasError()) {
        // Only the channels the catalogue lists count: a category whose
        // later pages alone hold archived channels has no pill.
        for (const CategoryWithChannels& category : m_catalogue.value()) {
            if (!catchupCapable(category.channels).isEmpty())
                m_kept.append(category);
        }
    }
    // Resolved against the m_kept just built, so this must follow the loop above.
    const QString id = selectedId();
    if (!id.isEmpty() && id != m_watchedId && m_deps.watchPage) {
        // Stored before the call, so a refresh() that watchPage might set off at once does not ask
        // for the same category again.
        m_watchedId = id;
        m_deps.watchPage(id);
    }
    readFeed();
    const QString shown = shownState();
    if (shown != m_shown) {
        m_shown = shown;
        // m_channels is read afresh on every refresh, but the tiles are rebuilt only here, so
        // channels() keeps returning the same list while nothing shown has changed.
        m_tiles = tilesOf(m_channels, m_deps.language);
        Q_EMIT changed();
    }
    // A page that brought no archived channel shows nothing but the spinner
    // row, and no scroll can end near its bottom: fetch on.
    if (m_channels.isEmpty() && m_hasMore)
        loadMoreIfPossible();
}

// Everything is reset first, so each early return leaves a complete state: without a category, for
// example, no channels, no further pages and no error.
void ReplayChannelsModel::readFeed() {
    m_channels.clear();
    m_hasMore = false;
    m_canLoadMore = false;
    m_feedError.reset();
    const int index = selectedIndex();
    if (index < 0)
        return;
    const CategoryWithChannels& category = m_kept[index];
    const auto page = m_deps.page ? m_deps.page(category.id) : std::nullopt;
    if (page && page->hasError()) {
        m_feedError = page->errorText();
        return;
    }
    if (page && page->hasValue()) {
        // The page's channels replace those of the catalogue and are not added to them, so a
        // channel in both does not show twice.
        m_channels = catchupCapable(page->value().channels);
        m_hasMore = page->value().hasMore;
        // Paging is allowed only once a page has a value; the catalogue's channels shown before
        // that leave this false.
        m_canLoadMore = true;
        return;
    }
    // While the first page loads, the channels the catalogue lists.
    m_channels = catchupCapable(category.channels);
}

QString ReplayChannelsModel::status() const {
    if (m_catalogue.hasError())
        return QStringLiteral("error");
    if (!m_catalogue.hasValue())
        return QStringLiteral("loading");
    return m_kept.isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
}

QVariantList ReplayChannelsModel::categories() const {
    QVariantList list;
    for (const CategoryWithChannels& category : m_kept)
        list.append(
            QVariantMap{{QStringLiteral("id"), category.id}, {QStringLiteral("name"), category.name}});
    return list;
}

// The selection is kept as an id and its index worked out on each call, so it follows a category
// that moves. If "b" is selected and moves from 1 to 0, the result is 0. If "b" disappears, the
// first category counts as selected, but the id is kept and "b" is selected again once it returns.
int ReplayChannelsModel::selectedIndex() const {
    if (m_kept.isEmpty())
        return -1;
    if (m_selectedId) {
        for (int i = 0; i < m_kept.size(); ++i) {
            if (m_kept[i].id == *m_selectedId)
                return i;
        }
    }
    return 0;
}

QString ReplayChannelsModel::selectedId() const {
    const int index = selectedIndex();
    return index < 0 ? QString() : m_kept[index].id;
}

QString ReplayChannelsModel::selectedName() const {
    const int index = selectedIndex();
    return index < 0 ? QString() : m_kept[index].name;
}

QString ReplayChannelsModel::feedStatus() const {
    if (m_feedError)
        return QStringLiteral("error");
    // No channels but further pages still counts as "ready", because an archived channel may yet
    // come.
    return m_channels.isEmpty() && !m_hasMore ? QStringLiteral("empty") : QStringLiteral("ready");
}

QString ReplayChannelsModel::feedErrorText() const {
    return m_feedError.value_or(QString());
}

// The separator keeps neighbouring parts apart: "a", "bc" and "ab", "c" would otherwise join to
// the same text. The "-" tells no error from an error with an empty text, and the "|" marks where
// the categories end and the channels begin.
QString ReplayChannelsModel::shownState() const {
    QStringList parts{status(), m_catalogue.errorText(), selectedId(), m_hasMore ? "more" : "end",
                      m_feedError.value_or(QStringLiteral("-"))};
    for (const CategoryWithChannels& category : m_kept)
        parts << category.id << category.name;
    parts << QStringLiteral("|");
    for (const Channel& channel : m_channels)
        parts << channel.id() << channel.localizedTitle(m_deps.language)
              << channel.logoUrl().value_or(QString());
    return parts.join(QChar(0x1f));
}

QVariantList ReplayChannelsModel::channels() const {
    return m_tiles;
}

QVariantList ReplayChannelsModel::tilesOf(const QList<Channel>& channels, const QString& language) {
    QVariantList tiles;
    const QString replay = catchup_texts::replay();
    for (const Channel& channel : channels) {
        const QString title = channel.localizedTitle(language);
        // An empty address counts as missing, so the choice goes from logo to cover to poster by
        // isEmpty(), not by whether the optional is set.
        QString image = channel.logoUrl().value_or(QString());
        if (image.isEmpty())
            image = channel.coverUrl().value_or(QString());
        if (image.isEmpty())
            image = channel.tmdbPosterUrl().value_or(QString());
        tiles.append(QVariantMap{
            {QStringLiteral("channel"),
             QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)})},
            {QStringLiteral("title"), title},
            {QStringLiteral("logoUrl"), image},
            {QStringLiteral("accessibleName"), title + QStringLiteral(", ") + replay},
        });
    }
    return tiles;
}

void ReplayChannelsModel::selectCategory(int index) {
    // Callers may pass an index outside the list: swipeEnded() relies on this check at the first
    // and last category.
    if (index < 0 || index >= m_kept.size() || index == selectedIndex())
        return;
    m_selectedId = m_kept[index].id;
    refresh();
}

// A negative velocity goes to the next category, a positive one to the previous. At index 1 of 3,
// -450 selects 2 and 300 selects 0, while 299 does nothing.
void ReplayChannelsModel::swipeEnded(double velocity) {
    if (velocity <= -kSwipeVelocity)
        selectCategory(selectedIndex() + 1);
    else if (velocity >= kSwipeVelocity)
        selectCategory(selectedIndex() - 1);
}

void ReplayChannelsModel::loadMoreIfPossible() {
    // No request under way is remembered here, so repeated calls reach loadMore again and rely on
    // it to append a page once.
    if (m_canLoadMore && m_hasMore && m_deps.loadMore)
        m_deps.loadMore(selectedId());
}

void ReplayChannelsModel::scrollEnded(double distanceToEnd) {
    if (distanceToEnd < kLoadMoreDistance)
        loadMoreIfPossible();
}

void ReplayChannelsModel::viewportUnfilled() {
    loadMoreIfPossible();
}

void ReplayChannelsModel::retry() {
    if (m_deps.retryCatalogue)
        m_deps.retryCatalogue();
}

void ReplayChannelsModel::retryFeed() {
    // Without a kept category selectedId() is empty, and there is no page to ask for.
    if (m_deps.retryPage && selectedIndex() >= 0)
        m_deps.retryPage(selectedId());
}

void ReplayChannelsModel::refreshFeed() {
    if (m_deps.refresh && selectedIndex() >= 0)
        m_deps.refresh(selectedId());
}

}  // namespace tavix
