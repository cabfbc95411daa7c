/*
 * Turns the category, page and favourites holders into the guide's sidebar, grid rows and banner,
 * and routes keys, taps and scrolling back to them. refreshState() settles the selected category
 * and readRows() picks its channels; a changed list goes to the rows model, the loader and the
 * navigator, and then loadRange() fetches programmes in the background. Grid input goes to the
 * navigator, which answers through the callbacks built here. m_initialIndex links the two paths:
 * callbacks record the wanted row in it, and the next list takes its focus from it.
 */
#include "core/guide/tv_guide_controller.h"

#include <QCoreApplication>
#include <algorithm>

#include "base/async/spawn.h"
#include "core/guide/guide_banner_facts.h"
#include "core/guide/guide_sidebar_rules.h"

namespace tavix {

namespace {

// Has to match the row height the view draws, or gridScrollOffset() centres the wrong place.
constexpr double kGuideRowExtent = 64;

// The same list object: the grid keeps its row and focus.
bool sameGuideList(const QList<Channel>& a, const QList<Channel>& b) {
    // Lists are compared by buffer address, not by content, so an equal list built anew counts as
    // different. m_channels holds a share of its buffer, so a writer elsewhere detaches first and
    // the address cannot stand for changed contents.
    return a.size() == b.size() && a.constData() == b.constData();
}

}  // namespace

// Members are built in header order: the window comes before the navigator that is handed it, and
// both it and the loader before the rows model. navigatorCallbacks() runs while m_rows and
// m_channels do not exist yet, which works because its lambdas capture only this and touch members
// when called.
TvGuideController::TvGuideController(TvGuideDependencies deps, bool activeAtCreation, QObject* parent)
    : QObject(parent),
      m_deps(std::move(deps)),
      m_window(m_deps.clock),
      m_navigator(m_deps.clock, m_window, navigatorCallbacks()),
      m_loader(m_deps.epgRepository, m_deps.clock),
      m_throttle(m_deps.clock),
      m_rows(new GuideRowsModel(
          GuideRowsModel::Inputs{&m_window, [this](int row) { return m_loader.programsOf(row); },
                                 [this] {
                                     // Row -1 matches no row, so no grid row counts as focused
                                     // while the sidebar holds the keys.
                                     return std::pair{m_focusOnChannels ? m_navigator.focusedIndex() : -1,
                                                      m_navigator.focusedProgramId()};
                                 },
                                 m_deps.language},
          this)),
      m_active(activeAtCreation),
      m_refreshAfterFirstFrame(activeAtCreation) {
    // A tick moves the window's end, so besides the redraw the programmes are asked for up to the
    // new end.
    m_window.startClock([this] {
        m_rows->cellsChanged();
        Q_EMIT gridChanged();
        loadRange();
    });
    // Nobody can be connected to this object yet, so the signals sent here go unheard; the call
    // fills the state that the first property reads return.
    refreshState();
}

// Loads still running share this flag. A QPointer is cleared only in the QObject destructor, after
// this class's members are gone, so the flag has to fall first.
TvGuideController::~TvGuideController() {
    *m_alive = false;
}

GuideKeyNavigator::Callbacks TvGuideController::navigatorCallbacks() {
    GuideKeyNavigator::Callbacks callbacks;
    callbacks.focusRow = [this](int row) {
        // The row asked for is the one a page landing before it takes the
        // focus must keep, not the row the keys are leaving.
        m_initialIndex = row;
        Q_EMIT rowFocusRequested(row);
    };
    // Keeps the row for the next list and shows it in the banner. The range check covers a row
    // that the present list does not have.
    callbacks.focusChanged = [this](int row, const std::optional<EpgProgram>& program) {
        m_initialIndex = row;
        if (row >= 0 && row < m_channels.size())
            setPreview(m_channels.at(row), program);
    };
    callbacks.play = [this](int row) {
        if (row < 0 || row >= m_channels.size() || !m_deps.openLive)
            return;
        const Channel& channel = m_channels.at(row);
        m_deps.openLive(channel, m_channels, channel.name(), m_source.liveCategoryId);
    };
    callbacks.openQuickActions = [this](int row) {
        if (row >= 0 && row < m_channels.size())
            spawn(openChannelQuickActions(m_channels.at(row), m_source.liveCategoryId),
                  QStringLiteral("guide quick actions"));
    };
    callbacks.moveLeft = [this] { gridMovedLeft(); };
    // Favourites are one complete list without pages, so there is nothing more to ask for.
    callbacks.loadMore = [this] {
        if (m_deps.loadMore && !m_source.favorites)
            m_deps.loadMore(m_source);
    };
    // The window may have moved, so the programmes are requested again up to its present end.
    callbacks.changed = [this] {
        m_rows->cellsChanged();
        Q_EMIT gridChanged();
        loadRange();
    };
    return callbacks;
}

// A value is looked at before an error, so categories that are present keep the guide at "ready"
// or "empty".
QString TvGuideController::status() const {
    if (m_categories.hasValue())
        return m_categories.valueOrNull()->isEmpty() ? QStringLiteral("empty") : QStringLiteral("ready");
    return m_categories.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
}

// The favourites entry is there even while categories load or have failed. It takes index 0, so
// category n of the list is sidebar item n + 1; its count of -1 stands for no count.
QVariantList TvGuideController::sidebarItems() const {
    QVariantList items;
    const QList<CategoryWithChannels> categories =
        m_categories.valueOrNull().value_or(QList<CategoryWithChannels>());
    //% "Favorites"
    items.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(kLiveFavoritesId)},
                             {QStringLiteral("label"), qtTrId("guide_favorites")},
                             {QStringLiteral("count"), -1},
                             {QStringLiteral("favorites"), true}});
    for (const CategoryWithChannels& category : categories) {
        items.append(QVariantMap{{QStringLiteral("id"), category.id},
                                 {QStringLiteral("label"), category.name},
                                 {QStringLiteral("count"), category.channelCount},
                                 {QStringLiteral("favorites"), false}});
    }
    return items;
}

int TvGuideController::selectedIndex() const {
    return GuideSidebarRules::indexOfId(m_categories.valueOrNull().value_or(QList<CategoryWithChannels>()),
                                        m_selectedId);
}

// Only a real change to active asks for a refresh, and that one is throttled. A guide created
// active does not pass here; its forced refresh waits for firstFrameShown().
void TvGuideController::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (active)
        refreshEpgIfNeeded(false);
}

void TvGuideController::setTimelineWidth(double width) {
    // qFuzzyCompare is relative and of little use near 0; adding 1 to both sides keeps it
    // meaningful for a timeline that has no width yet.
    if (qFuzzyCompare(width + 1, m_rows->timelineWidth() + 1))
        return;
    m_rows->setTimelineWidth(width);
    Q_EMIT gridChanged();
}

void TvGuideController::refreshState() {
    m_categories = m_deps.categories ? m_deps.categories() : AsyncValue<QList<CategoryWithChannels>>();
    Q_EMIT categoriesChanged();
    // Without categories the old selection and rows stay as they are, so a reload does not empty
    // the grid.
    if (!m_categories.hasValue() || m_categories.valueOrNull()->isEmpty())
        return;
    const QList<CategoryWithChannels>& categories = *m_categories.valueOrNull();
    const QString resolved = resolveGuideCategory(categories, m_selectedId);
    if (resolved != m_selectedId) {
        m_selectedId = resolved;
        Q_EMIT selectionChanged();
    }
    // Runs even when the selection stood still, because the page or the favourites behind it may
    // have changed.
    readRows();
}

// Rebuilds the list only when the version moves. Returning the same buffer otherwise is what lets
// sameGuideList() keep the row and focus; a fresh build on each call would reset the grid at every
// refresh. The unset version forces the first build, even for version 0.
const QList<Channel>& TvGuideController::liveFavorites() {
    const GuideFavoritesInputs inputs = m_deps.favorites ? m_deps.favorites() : GuideFavoritesInputs();
    if (!m_favoritesVersion || *m_favoritesVersion != inputs.version) {
        m_favoritesVersion = inputs.version;
        m_liveFavorites = buildLiveFavorites(inputs.favorites, inputs.virtualFavorites, inputs.shadowedIds);
    }
    return m_liveFavorites;
}

void TvGuideController::readRows() {
    const QList<CategoryWithChannels> categories =
        m_categories.valueOrNull().value_or(QList<CategoryWithChannels>());
    m_source = guideChannelSourceOf(categories, m_selectedId);
    QList<Channel> channels;
    bool hasMore = false;
    if (m_source.favorites) {
        channels = liveFavorites();
    } else if (m_source.category) {
        const std::optional<CategoryPage> page = m_deps.page ? m_deps.page(m_source) : std::nullopt;
        // Until the category has a page, its own channels fill the grid and no further page is
        // offered.
        channels = page ? page->channels : m_source.category->channels;
        hasMore = page && page->hasMore;
    }
    if (hasMore != m_hasMore) {
        m_hasMore = hasMore;
        m_navigator.setHasMore(hasMore);
    }
    if (!sameGuideList(channels, m_channels)) {
        // m_channels is replaced first because the navigator's callbacks index into it, and the
        // loader gets the list before the navigator, which reads programmes through it.
        m_channels = channels;
        m_rows->setChannels(channels);
        m_loader.setChannels(channels);
        m_navigator.setRows(int(channels.size()), m_hasMore,
                            [this](int row) { return m_loader.programsOf(row); });
        // A wanted row 12 in a list of 5 becomes row 4. The empty list is handled apart because
        // std::clamp must not get an upper bound below the lower one.
        m_navigator.setFocusedIndex(
            channels.isEmpty() ? 0 : std::clamp(m_initialIndex, 0, int(channels.size()) - 1));
        // Asked only while the guide is active and the grid holds the keys; otherwise a list
        // arriving late would pull the focus out of the sidebar.
        if (m_active && m_focusOnChannels && !channels.isEmpty())
            Q_EMIT rowFocusRequested(m_navigator.focusedIndex());
        loadRange();
    }
    // Sent for an unchanged list too, since hasMore reports its changes through this signal.
    Q_EMIT rowsChanged();
    // Happens once in the controller's life. After that the banner follows the focused row, also
    // when the category changes.
    if (!m_previewInitialised && !m_channels.isEmpty()) {
        m_previewInitialised = true;
        setPreview(m_channels.constFirst(), std::nullopt);
    }
}

void TvGuideController::setPreview(std::optional<Channel> channel, std::optional<EpgProgram> program) {
    m_previewChannel = std::move(channel);
    m_previewProgram = std::move(program);
    Q_EMIT bannerChanged();
}

// Uses the clock's time, not the window's "now", so the banner stays current while the grid is
// moved forward. A missing progress is passed on as -1.
QVariantMap TvGuideController::banner() const {
    const GuideBannerFacts facts = GuideBannerFacts::of(
        m_previewChannel, m_previewProgram, m_deps.clock->now(), m_deps.language, qtTrId("player_live"));
    return QVariantMap{{QStringLiteral("hasChannel"), facts.hasChannel},
                       {QStringLiteral("title"), facts.title},
                       {QStringLiteral("logoUrl"), facts.logoUrl.value_or(QString())},
                       {QStringLiteral("live"), facts.live},
                       {QStringLiteral("badge"), facts.badgeText},
                       {QStringLiteral("hasProgram"), facts.hasProgram},
                       {QStringLiteral("programTitle"), facts.programTitle},
                       {QStringLiteral("timeSpan"), facts.timeSpan},
                       {QStringLiteral("description"), facts.description},
                       {QStringLiteral("progress"), facts.progress.value_or(-1.0)}};
}

QVariantList TvGuideController::rulerSlots() const {
    QVariantList ruler;
    for (const GuideWindow::RulerSlot& slot : m_window.rulerSlots()) {
        //% "Now"
        ruler.append(QVariantMap{
            {QStringLiteral("label"), slot.isNow ? qtTrId("guide_now") : guideTimeText(slot.start)},
            {QStringLiteral("now"), slot.isNow}});
    }
    return ruler;
}

double TvGuideController::nowLine() const {
    return m_window.nowLineFraction().value_or(-1.0);
}

void TvGuideController::firstFrameShown() {
    if (!m_refreshAfterFirstFrame)
        return;
    // Cleared before the refresh, so a call that comes back in from the holders does not start a
    // second one.
    m_refreshAfterFirstFrame = false;
    refreshEpgIfNeeded(true);
}

// Sends no signal itself; the cells are redrawn once the load started here reports a change.
void TvGuideController::guideRefreshed() {
    m_loader.reset();
    loadRange();
}

void TvGuideController::refreshEpgIfNeeded(bool force) {
    if (!m_throttle.begin(force))
        return;
    // An empty id means that no category is selected, and the holders are told so with nullopt.
    if (m_deps.invalidate)
        m_deps.invalidate(m_selectedId.isEmpty() ? std::nullopt : std::optional<QString>(m_selectedId));
    if (m_deps.kickNetworkRefresh)
        m_deps.kickNetworkRefresh();
}

// Choosing the category that is already selected goes through the same steps. The id is not
// checked here; refreshState() resolves it again when the holders change.
void TvGuideController::selectCategory(const QString& id) {
    m_selectedId = id;
    m_initialIndex = 0;
    // The banner waits for a row to take focus; the programme stays.
    m_previewChannel.reset();
    Q_EMIT bannerChanged();
    Q_EMIT selectionChanged();
    readRows();
}

// The panel switches even when there are no rows yet; readRows() then requests the row focus as
// soon as channels arrive.
void TvGuideController::moveToChannels() {
    if (!m_focusOnChannels) {
        m_focusOnChannels = true;
        Q_EMIT focusPanelChanged();
    }
    if (m_active && !m_channels.isEmpty())
        Q_EMIT rowFocusRequested(std::clamp(m_navigator.focusedIndex(), 0, int(m_channels.size()) - 1));
}

void TvGuideController::gridMovedLeft() {
    m_focusOnChannels = false;
    Q_EMIT focusPanelChanged();
    // Comes after m_focusOnChannels is cleared, because the rows model reads the focused row
    // through it and would otherwise still mark one.
    m_rows->cellsChanged();
    // Back to the selected item, not the one that last had focus.
    Q_EMIT sidebarFocusRequested(selectedIndex());
}

bool TvGuideController::sidebarKey(int key, int index, bool hasMoveLeft) {
    const QList<CategoryWithChannels> categories =
        m_categories.valueOrNull().value_or(QList<CategoryWithChannels>());
    // The count leaves out the favourites item: with three categories the last sidebar index is 3.
    const auto result = GuideSidebarRules::keyDown(key, index, int(categories.size()), hasMoveLeft);
    using Action = GuideSidebarRules::Action;
    switch (result.action) {
        case Action::FocusPrevious:
            Q_EMIT sidebarFocusRequested(index - 1);
            break;
        case Action::FocusNext:
            Q_EMIT sidebarFocusRequested(index + 1);
            break;
        case Action::MoveLeft:
            Q_EMIT moveLeftToMenuRequested();
            break;
        case Action::MoveRight:
            moveToChannels();
            break;
        case Action::Select:
            selectCategory(GuideSidebarRules::idAtIndex(categories, index));
            break;
        case Action::None:
            break;
    }
    return result.handled;
}

double TvGuideController::sidebarScrollOffset(int index, double viewport, double maxOffset) const {
    return centredScrollOffset(index, GuideSidebarRules::kItemExtent, viewport, maxOffset);
}

double TvGuideController::gridScrollOffset(int row, double viewport, double maxOffset) const {
    return centredScrollOffset(row, kGuideRowExtent, viewport, maxOffset);
}

bool TvGuideController::gridKey(int key, bool pressed, bool autoRepeat) {
    // An empty grid leaves the key unhandled, so the caller can use it elsewhere.
    if (m_channels.isEmpty())
        return false;
    const bool handled = m_navigator.handleKey(key, pressed, autoRepeat);
    if (handled)
        Q_EMIT gridChanged();
    return handled;
}

void TvGuideController::rowFocused(int row) {
    if (row < 0 || row >= m_channels.size())
        return;
    // Read before the navigator takes the new row. Moving from row 3 to row 4 has to redraw both,
    // the one losing the focus and the one gaining it.
    const int before = m_navigator.focusedIndex();
    m_navigator.rowFocused(row);
    m_rows->cellsChanged(before);
    m_rows->cellsChanged(row);
    Q_EMIT gridChanged();
}

void TvGuideController::gridScrolled(double offset, double maxExtent) {
    m_navigator.scrolled(offset, maxExtent);
}

// The range is kept because ticks, key moves and guide refreshes call loadRange() later without
// knowing what is on screen.
void TvGuideController::rowsInView(int first, int last) {
    m_viewFirst = first;
    m_viewLast = last;
    loadRange();
}

void TvGuideController::rowTapped(int row) {
    m_navigator.tapped(row);
}

void TvGuideController::rowSecondaryTapped(int row) {
    m_navigator.secondaryTapped(row);
}

void TvGuideController::loadRange() {
    if (m_channels.isEmpty() || !m_deps.epgRepository)
        return;
    // The range is stretched to take in the focused row, which may be off screen: rows 10 to 18
    // with focus on 20 load 10 to 20, and with focus on 5 they load 5 to 18.
    const int first = std::max(0, std::min(m_viewFirst, m_navigator.focusedIndex()));
    const int last = std::max(m_viewLast, m_navigator.focusedIndex());
    auto alive = m_alive;
    QPointer<TvGuideController> self(this);
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame; captures would be gone with the lambda object after the first suspension.
    spawn(
        [](QPointer<TvGuideController> self, std::shared_ptr<bool> alive,
           QCoro::Task<bool> load) -> QCoro::Task<void> {
            const bool changed = co_await std::move(load);
            // The controller may have been destroyed during the wait, so both guards are checked
            // before it is touched. An unchanged result needs no redraw.
            if (!*alive || !self || !changed)
                co_return;
            self->m_rows->cellsChanged();
            Q_EMIT self->gridChanged();
        }(self, alive, m_loader.load(first, last, m_window.end())),
        QStringLiteral("guide programmes"));
}

// The arguments are taken by value because the sheet can outlast the list the channel came from.
QCoro::Task<void> TvGuideController::openChannelQuickActions(Channel channel,
                                                             std::optional<QString> liveCategoryId) {
    // A copy, so that the wrapper below is not stacked onto m_deps with every opening.
    QuickActionsReplaySteps steps = m_deps.quickActions;
    // Nothing opens for a guide that has gone meanwhile.
    steps.openerShown = [self = QPointer<TvGuideController>(this), shown = steps.openerShown] {
        return self && (!shown || shown());
    };
    // Read now because channel is moved away in the next call.
    const bool offerQualityChange = channel.qualityVariantCount() > 1;
    auto running = openQuickActionsForReplay(std::move(steps), std::move(channel), std::move(liveCategoryId),
                                             offerQualityChange);
    co_await running;
}

}  // namespace tavix
