/*
 * Turns the state behind a film or series tab into rows for the view, and the view's actions into
 * calls on the injected functions. A rebuild reads the sources, has catalogueTabList choose the
 * rows, fills one map per row and then emits a single change signal. The kept list, favourites,
 * filter and batch limit stay in members, because later actions resolve their indexes and
 * decisions against that last snapshot. Filter actions update the local filter, pass it on and
 * signal without building the rows again.
 */
#include "core/catalogue/catalogue_tab_view_model.h"

#include <algorithm>
#include <memory>

#include "core/catalogue/catalogue_list_view_model.h"
#include "core/home/home_card_tap.h"
#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

// Each channel is copied once into a shared constant object, so further copies of the variant
// share that object instead of duplicating the channel.
QVariantList catalogueTabChannelValues(const QList<Channel>& channels) {
    QVariantList values;
    values.reserve(channels.size());
    for (const Channel& channel : channels)
        values.append(QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(channel)}));
    return values;
}

// These strings are the "kind" values that the view receives. The return after the switch is
// reached only by a value outside the enumerators.
const char* catalogueTabKindName(CatalogueTabItemKind kind) {
    switch (kind) {
        case CatalogueTabItemKind::popular:
            return "popular";
        case CatalogueTabItemKind::favorites:
            return "favorites";
        case CatalogueTabItemKind::continueWatching:
            return "continueWatching";
        case CatalogueTabItemKind::recommendations:
            return "recommendations";
        case CatalogueTabItemKind::category:
            return "category";
        case CatalogueTabItemKind::sentinel:
            return "sentinel";
        case CatalogueTabItemKind::manage:
            return "manage";
    }
    return "category";
}

// Unlike the other asynchronous reads in rebuild(), this one does not look at the error state:
// whatever value is still held is used, and an empty list stands in when there is none or the
// function is unset.
template <typename T>
QList<T> latestOr(const std::function<AsyncValue<QList<T>>()>& read) {
    if (!read)
        return {};
    const AsyncValue<QList<T>> value = read();
    return value.valueOrNull().value_or(QList<T>());
}

}  // namespace

// The first rebuild runs here, so the properties are filled once construction ends. Its change
// signal comes before a caller can connect, so the initial state has to be read from the
// properties.
CatalogueTabViewModel::CatalogueTabViewModel(CatalogueTabDependencies deps, QString type, QString language,
                                             QObject* parent)
    : QObject(parent),
      m_deps(std::move(deps)),
      m_type(std::move(type)),
      m_texts(AppLocalizations::lookup(language)) {
    rebuild();
}

void CatalogueTabViewModel::rebuild() {
    m_filter = m_deps.filter ? m_deps.filter() : std::nullopt;
    const AsyncValue<QStringList> genres =
        m_deps.genres ? m_deps.genres() : AsyncValue<QStringList>::data({});
    // A value that also carries an error counts as no genres.
    m_genres = genres.hasValue() && !genres.hasError() ? genres.value() : QStringList();

    // The only reader called without a check, so it must be set; the others may be left out and
    // then count as having no content.
    const AsyncValue<QList<CategoryWithChannels>> categories = m_deps.categories();
    // An error outranks a value: when both are present the status is "error", although the rows
    // below are still built from whatever value is held.
    m_status = categories.hasValue() && !categories.hasError() ? QStringLiteral("data")
               : categories.hasError()                         ? QStringLiteral("error")
                                                               : QStringLiteral("loading");
    CatalogueTabInputs inputs;
    inputs.type = m_type;
    inputs.categories = categories.valueOrNull().value_or(QList<CategoryWithChannels>());
    // Popular keeps its last list while it reloads or after a failure.
    inputs.popular = latestOr(m_deps.popular);
    // Kept as a member because seeAllFavorites() later hands over this same list.
    m_favorites = m_deps.favorites ? m_deps.favorites() : QList<Channel>();
    inputs.favorites = m_favorites;
    const auto history =
        m_deps.continueWatching ? m_deps.continueWatching() : AsyncValue<QList<WatchHistoryItem>>();
    inputs.continueWatching =
        history.hasValue() && !history.hasError() ? history.value() : QList<WatchHistoryItem>();
    const auto recommended = m_deps.recommendations ? m_deps.recommendations() : AsyncValue<QList<Channel>>();
    inputs.recommendations =
        recommended.hasValue() && !recommended.hasError() ? recommended.value() : QList<Channel>();
    inputs.batchLimit = m_deps.batchLimit ? m_deps.batchLimit() : 0;
    // Remembered for grow(), which has to know the limit that the current sentinel was built for.
    m_batchLimit = inputs.batchLimit;
    m_list = catalogueTabList(inputs);

    // The maps are built anew from the list just computed, so row positions and category indexes
    // hold only until the next rebuild. The constant view in the loop keeps iteration from
    // detaching the shared Qt list.
    m_items.clear();
    for (const CatalogueTabItem& item : std::as_const(m_list.items)) {
        QVariantMap map{{QStringLiteral("kind"), QString::fromLatin1(catalogueTabKindName(item.kind))}};
        switch (item.kind) {
            case CatalogueTabItemKind::popular:
                map.insert(QStringLiteral("title"), m_texts.text("catalogue_popular"));
                map.insert(QStringLiteral("channels"), catalogueTabChannelValues(inputs.popular));
                break;
            case CatalogueTabItemKind::favorites:
                map.insert(QStringLiteral("title"), favoritesTitle());
                // The row shows the first 20; its See All passes the whole list.
                map.insert(QStringLiteral("channels"), catalogueTabChannelValues(m_favorites));
                map.insert(QStringLiteral("maxCount"), kCatalogueFavoritesShown);
                map.insert(QStringLiteral("seeAll"), true);
                break;
            case CatalogueTabItemKind::continueWatching: {
                QVariantList cards;
                // Without a card function an empty map is still added, so that a card's position
                // matches the entry activateContinueWatching() will look up.
                for (const WatchHistoryItem& entry : std::as_const(m_list.continueWatching))
                    cards.append(m_deps.historyCard ? m_deps.historyCard(entry) : QVariantMap());
                map.insert(QStringLiteral("historyItems"), cards);
                map.insert(QStringLiteral("rowKey"), m_type + QStringLiteral("_continue_watching"));
                break;
            }
            case CatalogueTabItemKind::recommendations:
                map.insert(QStringLiteral("title"), m_texts.text("home_section_recommendations"));
                map.insert(QStringLiteral("channels"), catalogueTabChannelValues(inputs.recommendations));
                break;
            case CatalogueTabItemKind::category: {
                // The index is in range because catalogueTabList() made it from this same kept
                // list. It also goes into the map, so the view can hand it back to
                // seeAllCategory() and openCategoryCard().
                const CategoryWithChannels& category = m_list.categories.at(item.categoryIndex);
                map.insert(QStringLiteral("categoryIndex"), item.categoryIndex);
                map.insert(QStringLiteral("categoryId"), category.id);
                map.insert(QStringLiteral("title"), category.name);
                map.insert(QStringLiteral("rowKey"), QStringLiteral("category:") + category.id);
                map.insert(QStringLiteral("seeAllLabel"),
                           m_texts.text("catalogue_see_all_named").arg(category.name));
                map.insert(QStringLiteral("channels"), catalogueTabChannelValues(category.channels));
                break;
            }
            case CatalogueTabItemKind::sentinel:
                // Each sentinel is a new item, so a grown list's sentinel fires again.
                map.insert(QStringLiteral("sentinelAt"), m_list.categories.size());
                break;
            case CatalogueTabItemKind::manage:
                map.insert(QStringLiteral("label"),
                           m_texts.text(m_type == QLatin1String("series") ? "catalogue_manage_series"
                                                                          : "catalogue_manage_movies"));
                break;
        }
        m_items.append(map);
    }
    // Emitted once all members agree, so a reader woken by it never sees new rows beside an old
    // status or filter.
    Q_EMIT changed();
}

QString CatalogueTabViewModel::favoritesTitle() const {
    return m_texts.text(m_type == QLatin1String("series") ? "home_section_favorite_series"
                                                          : "home_section_favorite_movies");
}

QString CatalogueTabViewModel::emptyTitle() const {
    return m_texts.text(m_type == QLatin1String("series") ? "catalogue_no_series" : "catalogue_no_movies");
}

QString CatalogueTabViewModel::emptySubtitle() const {
    return m_texts.text(m_type == QLatin1String("series") ? "catalogue_no_series_hint"
                                                          : "catalogue_no_movies_hint");
}

QString CatalogueTabViewModel::emptyIcon() const {
    return m_type == QLatin1String("series") ? QStringLiteral("tv") : QStringLiteral("movie");
}

// A missing filter and a filter without a genre both read as the empty string.
QString CatalogueTabViewModel::selectedGenre() const {
    return m_filter && m_filter->genre ? *m_filter->genre : QString();
}

int CatalogueTabViewModel::selectedProviderId() const {
    return m_filter && m_filter->providerID ? int(*m_filter->providerID) : -1;
}

// The filter is copied into the member before the parameter is moved away, so that order must
// stay. The signal updates the selection and browse mode at once; rows and genres wait for the
// next rebuild.
void CatalogueTabViewModel::storeFilter(std::optional<BrowseFilter> filter) {
    m_filter = filter;
    if (m_deps.setFilter)
        m_deps.setFilter(std::move(filter));
    Q_EMIT changed();
}

// An empty text becomes "no genre", which still stores a filter with the genre cleared, whereas
// clearFilter() stores none at all.
void CatalogueTabViewModel::selectGenre(const QString& genre) {
    storeFilter(
        filterWithGenre(m_filter, m_type, genre.isEmpty() ? std::nullopt : std::optional<QString>(genre)));
}

// Any negative id deselects, matching the -1 that selectedProviderId() reports. The display
// language goes along because it decides the provider's country.
void CatalogueTabViewModel::selectProvider(int providerId) {
    storeFilter(filterWithProvider(m_filter, m_type,
                                   providerId < 0 ? std::nullopt : std::optional<qint64>(providerId),
                                   m_texts.localeName()));
}

void CatalogueTabViewModel::clearFilter() {
    storeFilter(std::nullopt);
}

// Scrolling reports many offsets, but only a crossing of the 0.5 threshold signals. Starting at
// the top, 0 and 0.3 change nothing, 12 turns the flag off once, 40 is silent, and 0 turns it on
// again. Negative offsets count as being at the start.
void CatalogueTabViewModel::reportScrollOffset(double offset) {
    const bool focusable = offset <= 0.5;
    if (focusable == m_headerFocusable)
        return;
    m_headerFocusable = focusable;
    Q_EMIT headerFocusableChanged();
}

// Asks for more categories at most once per batch limit. With a limit of 30 the first call passes,
// since the stored value starts at -1, and a second returns early. Once a rebuild has read a limit
// of 80, a sentinel in that list may ask again.
void CatalogueTabViewModel::grow() {
    const bool sentinelShown = std::any_of(m_list.items.cbegin(), m_list.items.cend(), [](const auto& item) {
        return item.kind == CatalogueTabItemKind::sentinel;
    });
    if (!sentinelShown || m_grownFromLimit == m_batchLimit || !m_deps.grow)
        return;
    // Recorded before the call: if growing led to a rebuild straight away, m_batchLimit would
    // already hold the new limit, and storing that one would block the next sentinel.
    m_grownFromLimit = m_batchLimit;
    m_deps.grow();
}

void CatalogueTabViewModel::retry() {
    if (m_deps.reloadCatalogue)
        m_deps.reloadCatalogue();
}

void CatalogueTabViewModel::refresh() {
    if (m_deps.refresh)
        m_deps.refresh();
}

// An index left over from a longer, earlier list is ignored rather than read out of range.
void CatalogueTabViewModel::seeAllCategory(int categoryIndex) {
    if (categoryIndex < 0 || categoryIndex >= m_list.categories.size() || !m_deps.push)
        return;
    const CategoryWithChannels& category = m_list.categories.at(categoryIndex);
    m_deps.push(CatalogueListViewModel::categoryAddress(category),
                QVariantMap{{QStringLiteral("name"), category.name}, {QStringLiteral("type"), m_type}});
}

// Passes the whole list kept by the last rebuild, not only the shown part, and does nothing when
// there are no favourites.
void CatalogueTabViewModel::seeAllFavorites() {
    if (!m_deps.push || m_favorites.isEmpty())
        return;
    m_deps.push(QStringLiteral("/favorites"),
                QVariantMap{{QStringLiteral("title"), favoritesTitle()},
                            {QStringLiteral("channels"), catalogueTabChannelValues(m_favorites)}});
}

// Both indexes are checked against the last rebuild before use. The chosen channel is then judged
// together with its whole row: a live result opens the player with the zapping list and title from
// homeCardTap(), and anything else goes to the channel's own detail page.
void CatalogueTabViewModel::openCategoryCard(int categoryIndex, int channelIndex) {
    if (categoryIndex < 0 || categoryIndex >= m_list.categories.size())
        return;
    const QList<Channel>& channels = m_list.categories.at(categoryIndex).channels;
    if (channelIndex < 0 || channelIndex >= channels.size())
        return;
    const Channel& chosen = channels.at(channelIndex);
    const HomeCardTap tap = homeCardTap(chosen, channels, m_texts.localeName());
    if (tap.kind == HomeCardTap::Kind::LiveTv) {
        if (m_deps.openLive)
            m_deps.openLive(chosen, tap.zappingList, tap.title);
        return;
    }
    if (m_deps.push)
        m_deps.push(chosen.detailRoute(), QVariant());
}

void CatalogueTabViewModel::openRoute(const QString& address) {
    if (m_deps.push && !address.isEmpty())
        m_deps.push(address, QVariant());
}

// The arguments come from script as variants, so the chosen one must hold a ChannelValue with a
// channel, or nothing opens. Zapping entries without a channel are skipped while the rest keep
// their order.
void CatalogueTabViewModel::openLive(const QVariant& channel, const QVariantList& zappingList,
                                     const QString& title) {
    if (!m_deps.openLive || !channel.canConvert<ChannelValue>())
        return;
    const ChannelValue chosen = channel.value<ChannelValue>();
    if (!chosen.channel)
        return;
    QList<Channel> zapping;
    for (const QVariant& entry : zappingList) {
        const ChannelValue value = entry.value<ChannelValue>();
        if (value.channel)
            zapping.append(*value.channel);
    }
    m_deps.openLive(*chosen.channel, zapping, title);
}

// The index counts within the entries kept for this tab's type, not within the full history.
void CatalogueTabViewModel::activateContinueWatching(int index) {
    if (index < 0 || index >= m_list.continueWatching.size() || !m_deps.activateHistory)
        return;
    m_deps.activateHistory(m_list.continueWatching.at(index));
}

}  // namespace tavix
