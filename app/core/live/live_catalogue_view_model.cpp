/*
 * Reads the catalogue, the sync flags and the stored selection through the functions in m_deps and
 * turns them into chip rows, an effective selection and a channel feed. refreshState does the
 * central work: it compares what it read with the copy kept here, rebuilds what changed, resolves
 * the selection, adds or drops the favourites feed, then lets readFeed do the same for the
 * selected category's channels. Choosing a category or asking for more data only calls out through
 * m_deps, and the result shows when refreshState runs again. Each of those functions is tested
 * first, so an unset one makes its action do nothing.
 */
#include "core/live/live_catalogue_view_model.h"

#include <QVariantMap>

#include "core/live/live_chip_rules.h"
#include "core/widgets/channel_value.h"

namespace tavix {

namespace {

// The same list object: the view keeps its rows and scroll position.
bool sameChannelList(const QList<Channel>& a, const QList<Channel>& b) {
    // QList shares its buffer between copies, so equal addresses mean an unmodified copy, found
    // without comparing channels. The copy kept here holds its buffer alive, so a new list cannot
    // reuse that address. Equal channels in another buffer count as a change.
    return a.size() == b.size() && a.constData() == b.constData();
}

bool sameCategories(const AsyncValue<QList<CategoryWithChannels>>& a,
                    const AsyncValue<QList<CategoryWithChannels>>& b) {
    // Only the presence of an error is compared: one error replacing another, with no value on
    // either side, counts as the same state.
    if (a.hasValue() != b.hasValue() || a.hasError() != b.hasError())
        return false;
    if (!a.hasValue())
        return true;
    const QList<CategoryWithChannels>& left = *a.valueOrNull();
    const QList<CategoryWithChannels>& right = *b.valueOrNull();
    return left.size() == right.size() && left.constData() == right.constData();
}

const QLatin1String kFavoritesId(kLiveFavoritesId);

}  // namespace

// m_throttle takes the clock from m_deps, not from the moved parameter, so m_deps must stay
// declared before it. A view created active refreshes through firstFrameShown, because
// setActive(true) would find nothing to change. Signals sent by this first refreshState have no
// listener yet; the getters already hold its results.
LiveCatalogueViewModel::LiveCatalogueViewModel(LiveCatalogueDependencies deps, bool activeAtCreation,
                                               QObject* parent)
    : QObject(parent),
      m_deps(std::move(deps)),
      m_throttle(m_deps.clock),
      m_pageRequest(this),
      m_chipRows(new LiveListRows(this)),
      m_rows(new LiveListRows(this)),
      m_active(activeAtCreation),
      m_refreshAfterFirstFrame(activeAtCreation) {
    refreshState();
}

QString LiveCatalogueViewModel::status() const {
    // The value is tested before the error, so a catalogue that holds both still shows its
    // categories.
    if (!m_categories.hasValue())
        return m_categories.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
    if (!m_categories.valueOrNull()->isEmpty())
        return QStringLiteral("ready");
    return m_sync.content || m_sync.live ? QStringLiteral("waiting") : QStringLiteral("empty");
}

QVariantMap LiveCatalogueViewModel::waitingTexts() const {
    const LiveSyncWaitingTexts texts = liveSyncWaitingTexts(m_sync.live);
    return QVariantMap{{QStringLiteral("title"), texts.title},
                       {QStringLiteral("body"), texts.body},
                       {QStringLiteral("contentPill"), texts.contentPill},
                       {QStringLiteral("livePill"), texts.livePill}};
}

int LiveCatalogueViewModel::selectedIndex() const {
    if (m_selectedId.isEmpty())
        return -1;
    if (m_selectedId == kFavoritesId)
        return 0;
    const QList<CategoryWithChannels> categories =
        m_categories.valueOrNull().value_or(QList<CategoryWithChannels>());
    for (qsizetype i = 0; i < categories.size(); ++i) {
        // Chip 0 is Favorites, so a category's chip is one past its place in the list: the
        // category at i = 1 is chip 2.
        if (categories.at(i).id == m_selectedId)
            return int(i) + 1;
    }
    return -1;
}

bool LiveCatalogueViewModel::favoritesSelected() const {
    return m_selectedId == kFavoritesId;
}

QString LiveCatalogueViewModel::title() const {
    if (favoritesSelected()) {
        //% "Favorite Channels"
        return qtTrId("home_section_favorite_channels");
    }
    return m_source.category ? m_source.category->name : QString();
}

void LiveCatalogueViewModel::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (active)
        refreshEpgIfNeeded(false);
}

void LiveCatalogueViewModel::firstFrameShown() {
    if (!m_refreshAfterFirstFrame)
        return;
    m_refreshAfterFirstFrame = false;
    refreshEpgIfNeeded(true);
}

// Returning to the tab comes here unforced and may be held back by the throttle; the first frame
// forces its refresh. The live holders are invalidated before the network refresh is started.
void LiveCatalogueViewModel::refreshEpgIfNeeded(bool force) {
    if (!m_throttle.begin(force))
        return;
    if (m_deps.invalidateLive)
        m_deps.invalidateLive();
    if (m_deps.kickNetworkRefresh)
        m_deps.kickNetworkRefresh();
}

void LiveCatalogueViewModel::refreshState() {
    const AsyncValue<QList<CategoryWithChannels>> categories =
        m_deps.categories ? m_deps.categories() : AsyncValue<QList<CategoryWithChannels>>();
    const LiveSyncFlags sync = m_deps.syncFlags ? m_deps.syncFlags() : LiveSyncFlags();
    // The empty-chips test lets the first call build the Favorites chip even while the catalogue
    // loads and nothing differs from the defaults. Afterwards m_chips always holds at least that
    // entry.
    const bool categoriesChanged = !sameCategories(categories, m_categories) ||
                                   sync.content != m_sync.content || sync.live != m_sync.live ||
                                   m_chips.isEmpty();
    m_categories = categories;
    m_sync = sync;
    const QList<CategoryWithChannels> list =
        m_categories.valueOrNull().value_or(QList<CategoryWithChannels>());
    if (categoriesChanged) {
        QVariantList chips;
        //% "Favorites"
        chips.append(QVariantMap{{QStringLiteral("id"), QString(kFavoritesId)},
                                 {QStringLiteral("label"), qtTrId("guide_favorites")},
                                 {QStringLiteral("favorites"), true}});
        for (const CategoryWithChannels& category : list) {
            chips.append(QVariantMap{{QStringLiteral("id"), category.id},
                                     {QStringLiteral("label"), category.name},
                                     {QStringLiteral("favorites"), false}});
        }
        // Compared by content, unlike the catalogue above: a reload with the same ids and names in
        // a new buffer leaves the chip rows alone and still sends categoriesChanged.
        if (chips != m_chips) {
            m_chips = chips;
            QStringList keys;
            keys.reserve(m_chips.size());
            for (const QVariant& chip : std::as_const(m_chips))
                keys << chip.toMap().value(QStringLiteral("id")).toString();
            m_chipRows->show(keys, [this](qsizetype i) { return m_chips.at(i); });
            Q_EMIT chipsChanged();
        }
        // The local bool of the same name hides the signal, hence the explicit this.
        Q_EMIT this->categoriesChanged();
    }

    // The effective selection is never written back: the stored choice
    // comes back into force if its category reappears.
    const QString resolved =
        list.isEmpty()
            ? QString()
            : resolveGuideCategory(
                  list, m_deps.storedSelection ? m_deps.storedSelection().value_or(QString()) : QString());
    const bool selectionMoved = resolved != m_selectedId;
    // Reorder mode can only be switched on while the favourites are selected, so a moved selection
    // with the mode on means they were left.
    if (selectionMoved) {
        m_selectedId = resolved;
        if (m_reorderMode) {
            // Leaving the favourites drops their unsaved order: the feed goes
            // without being told to save.
            m_reorderMode = false;
            Q_EMIT reorderModeChanged();
        }
    }
    // The feed is made once and kept across refreshes while Favorites stays selected; making it
    // anew each time would lose the order being edited.
    if (favoritesSelected() && !m_feed && m_deps.makeFavoritesFeed)
        setFeed(m_deps.makeFavoritesFeed(this));
    else if (!favoritesSelected() && m_feed)
        setFeed(nullptr);
    // Must run before selectionChanged is sent, because title() reads m_source, which readFeed
    // replaces.
    readFeed();
    if (selectionMoved)
        Q_EMIT selectionChanged();
    // Remembering the last centred category keeps later refreshes with the same selection from
    // pulling the row back after the user has scrolled it.
    if (!m_selectedId.isEmpty() && !favoritesSelected() && m_selectedId != m_lastCentredId) {
        m_lastCentredId = m_selectedId;
        Q_EMIT centreChipRequested(selectedIndex());
    }
}

void LiveCatalogueViewModel::setFeed(LiveFavoritesFeedModel* feed) {
    // Deletion waits for the event loop, so a call still running inside the old feed can finish.
    if (m_feed)
        m_feed->deleteLater();
    m_feed = feed;
    Q_EMIT favoritesFeedChanged();
}

// With no categories, no selection or Favorites selected, the defaults stand: no source, no
// channels, nothing more to load and status "list".
void LiveCatalogueViewModel::readFeed() {
    const QList<CategoryWithChannels> list =
        m_categories.valueOrNull().value_or(QList<CategoryWithChannels>());
    GuideChannelSource source;
    QList<Channel> channels;
    bool hasMore = false;
    QString status = QStringLiteral("list");
    if (!list.isEmpty() && !m_selectedId.isEmpty() && !favoritesSelected()) {
        source = guideChannelSourceOf(list, m_selectedId);
        const AsyncValue<CategoryPage> page =
            m_deps.page && source.category ? m_deps.page(source) : AsyncValue<CategoryPage>();
        if (const auto& value = page.valueOrNull()) {
            channels = value->channels;
            hasMore = value->hasMore;
        } else if (page.hasError()) {
            status = QStringLiteral("error");
        } else if (source.category) {
            // The category's first channels stand in while its page loads.
            channels = source.category->channels;
        }
        // A failed page keeps "error" instead of being reported as empty or waiting.
        if (channels.isEmpty() && status != QLatin1String("error"))
            status = m_sync.content || m_sync.live ? QStringLiteral("waiting") : QStringLiteral("empty");
    }
    const bool sourceChanged = source.category.has_value() != m_source.category.has_value() ||
                               (source.category && source.category->id != m_source.category->id) ||
                               source.liveCategoryId != m_source.liveCategoryId;
    const bool listChanged = !sameChannelList(channels, m_channels);
    // Replaced even when nothing is announced below: a category with the same id but a new name is
    // not a source change, yet title() should read the new name.
    m_source = std::move(source);
    if (!listChanged && !sourceChanged && hasMore == m_hasMore && status == m_feedStatus)
        return;
    if (listChanged) {
        m_channels = channels;
        QStringList ids;
        ids.reserve(m_channels.size());
        // A loop over the non-const list would detach it from the shared buffer, and the next
        // sameChannelList would then see a change that never happened.
        for (const Channel& channel : std::as_const(m_channels))
            ids << channel.id();
        m_rows->show(ids, [this](qsizetype i) {
            return QVariant::fromValue(ChannelValue{std::make_shared<const Channel>(m_channels.at(i))});
        });
    }
    m_hasMore = hasMore;
    m_feedStatus = status;
    Q_EMIT feedChanged();
}

// Switching on is refused outside the favourites; switching off is passed to the feed, which then
// saves.
void LiveCatalogueViewModel::setReorderMode(bool on) {
    if (on == m_reorderMode || (on && !favoritesSelected()))
        return;
    m_reorderMode = on;
    Q_EMIT reorderModeChanged();
    // OK while the feed is on screen: the feed saves the order it holds.
    if (m_feed)
        m_feed->setReorderMode(on);
}

void LiveCatalogueViewModel::selectCategory(const QString& id) {
    if (id.isEmpty() || !m_deps.setCategory)
        return;
    // The selection does not move here: m_selectedId follows once refreshState reads the stored
    // choice again.
    m_deps.setCategory(id);
}

bool LiveCatalogueViewModel::swipe(double velocity) {
    if (m_selectedId.isEmpty())
        return false;
    const std::optional<QString> target =
        liveSwipeTarget(liveChipIds(m_categories.valueOrNull().value_or(QList<CategoryWithChannels>())),
                        m_selectedId, velocity);
    if (!target)
        return false;
    selectCategory(*target);
    return true;
}

void LiveCatalogueViewModel::chipsShownUpTo(int lastVisible) {
    const qsizetype count = m_categories.valueOrNull() ? m_categories.valueOrNull()->size() : 0;
    // Chips are the categories plus the Favorites entry. A batch that grew
    // without bringing a new category means every source is fully listed.
    if (count == 0 || lastVisible < count + 1 - kChipsGrowMargin || m_grownAtCount == count ||
        !m_deps.growCategories)
        return;
    // Recorded before the call, so further scrolling at the same count asks only once; a changed
    // count allows the next request.
    m_grownAtCount = count;
    m_deps.growCategories();
}

void LiveCatalogueViewModel::listScrolled(double remaining) {
    if (!m_hasMore || !m_deps.loadMore || remaining >= kLoadMoreDistance || !m_source.category)
        return;
    // The closure owns copies of the source and the function, so whenever it runs it loads the
    // category that was scrolled, even if m_source has moved on.
    const GuideChannelSource source = m_source;
    auto load = m_deps.loadMore;
    m_pageRequest.request([load, source] { load(source); });
}

void LiveCatalogueViewModel::pullToRefresh() {
    if (favoritesSelected()) {
        if (m_feed)
            m_feed->reload();
        return;
    }
    if (m_deps.refreshList && m_source.category)
        m_deps.refreshList(m_source);
}

void LiveCatalogueViewModel::retry() {
    if (m_deps.reloadCatalogue)
        m_deps.reloadCatalogue();
}

// Reloads the selected category's page only, where retry reloads the whole catalogue.
void LiveCatalogueViewModel::retryPage() {
    if (m_deps.reloadPage && m_source.category)
        m_deps.reloadPage(m_source);
}

// The whole shown list goes along with the chosen channel. While Favorites is selected m_channels
// is empty, so every index is refused here and the feed's own play serves instead.
void LiveCatalogueViewModel::play(int index) {
    if (index < 0 || index >= m_channels.size() || !m_deps.openLive)
        return;
    const Channel& channel = m_channels.at(index);
    m_deps.openLive(channel, m_channels, channel.localizedTitle(m_deps.language), m_source.liveCategoryId);
}

}  // namespace tavix
