/*
 * Keeps the state behind one quick-actions sheet by following the holders of favourites, progress,
 * lists and dismissals, plus episodes or live copies where the title has them. A change in one of
 * them leads to rebuild(), which gathers the inputs afresh, derives the tiles and emits changed();
 * the getters then read that state or the holders themselves. In the other direction, trigger()
 * turns a tile's key into an action that ends the sheet through the finish callback, opens the
 * lists panel or spawns a write. The writes take what they need before suspending and afterwards
 * reach the model only through a QPointer.
 */
#include "providers/content_quick_actions_view_model.h"

#include <QLocale>
#include <QPointer>
#include <QVariantMap>
#include <algorithm>

#include "base/async/spawn.h"
#include "base/logging/app_logger.h"
#include "core/api/humanize_error.h"
#include "core/favorites/quick_actions_texts.h"
#include "core/history/batch_progress_entry.h"
#include "core/shell/snack_bar_service.h"
#include "models/number_format.h"
#include "providers/channel_detail_providers.h"
#include "providers/custom_list_actions.h"
#include "providers/custom_list_providers.h"
#include "providers/dismissal_providers.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "providers/history_write_providers.h"
#include "providers/shell_providers.h"

namespace tavix {

namespace texts = quick_actions_texts;

namespace {

// Used for confirmations and for a failed favourite change; the other failures pass no duration
// and keep the message's default.
constexpr int kQuickMessageMs = 2000;

bool quickIsSeries(const Channel& channel) {
    return channel.type() == QLatin1String("series");
}

// The ids keep the order of the seasons and of the episodes within each; they go into the key for
// the batch of episode positions.
QStringList quickEpisodeIdsOf(const QList<EpisodeSeason>& seasons) {
    QStringList ids;
    for (const EpisodeSeason& season : seasons) {
        for (const EpisodeDetail& episode : season.episodes)
            ids.append(episode.id);
    }
    return ids;
}

// Both keys are present even without an icon, so the view reads an empty string and not an
// undefined value.
QVariantMap quickPill(const QString& text, const QString& icon = QString()) {
    return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("icon"), icon}};
}

// The favourite, watched and dismissal icons follow the state, so they change with the next
// rebuild after a write.
QString quickIconOf(QuickAction action, const QuickActionsState& state) {
    switch (action) {
        case QuickAction::Favorite:
            return state.isFavorite ? QStringLiteral("favorite") : QStringLiteral("favorite_border");
        case QuickAction::Replay:
            return QStringLiteral("replay");
        case QuickAction::ChangeQuality:
            return QStringLiteral("hd");
        case QuickAction::MarkWatched:
            return state.isWatched ? QStringLiteral("check_circle") : QStringLiteral("check");
        case QuickAction::MyLists:
            return QStringLiteral("playlist_add");
        case QuickAction::RemoveFromHistory:
            return QStringLiteral("history");
        case QuickAction::Dismiss:
            return state.isDismissed ? QStringLiteral("refresh") : QStringLiteral("thumb_down");
    }
    return QString();
}

// Turns off a favourite by its id and makes sure it is off: the backend's
// call toggles, so a stale "remove" would add; such an add is taken back at
// once and the removal fails.
QCoro::Task<void> removeQuickFavoriteById(FavoriteIdsNotifier& ids, QString channelId) {
    // The notifier is held weakly because it may go away while the first toggle is pending; the
    // undo is then skipped, but the failure is still thrown for the caller to report.
    QPointer<FavoriteIdsNotifier> notifier(&ids);
    auto toggling = ids.toggle(channelId);
    const bool favorited = co_await toggling;
    // False means that the toggle ended with the favourite off, which is the wanted result. True
    // means that it was off before and has just been added.
    if (!favorited)
        co_return;
    if (notifier) {
        auto undoing = notifier->toggle(channelId);
        co_await undoing;
    }
    throw std::runtime_error("The favourite could not be removed");
}

}  // namespace

// trigger() finds a tile by comparing these keys with the one the view sends back, so each action
// needs a key of its own.
QString quickActionKey(QuickAction action) {
    switch (action) {
        case QuickAction::Favorite:
            return QStringLiteral("favorite");
        case QuickAction::Replay:
            return QStringLiteral("replay");
        case QuickAction::ChangeQuality:
            return QStringLiteral("changeQuality");
        case QuickAction::MarkWatched:
            return QStringLiteral("markWatched");
        case QuickAction::MyLists:
            return QStringLiteral("myLists");
        case QuickAction::RemoveFromHistory:
            return QStringLiteral("removeFromHistory");
        case QuickAction::Dismiss:
            return QStringLiteral("dismiss");
    }
    return QString();
}

ContentQuickActionsViewModel::ContentQuickActionsViewModel(ProviderContainer& container, Channel channel,
                                                           bool changeQualityGiven, Finish finish,
                                                           QObject* parent)
    : QObject(parent),
      m_container(&container),
      m_channel(std::move(channel)),
      m_changeQualityGiven(changeQualityGiven),
      m_finish(std::move(finish)) {
    // follow() has to run first: for a series it sets the batch key that inputs() reads, so the
    // first rebuild can already include the episode positions.
    follow();
    rebuild();
}

ContentQuickActionsViewModel::~ContentQuickActionsViewModel() {
    for (ProviderSubscription& subscription : m_following)
        subscription.close();
    // This subscription is kept apart from the others because its key can change while the model
    // lives, so it is closed separately.
    if (m_batchFollowing)
        m_batchFollowing->close();
}

// Subscribes to the holders that inputs() reads, and to the custom lists for the lists panel. A
// holder added to inputs() has to be followed here too, or the tiles would stay stale when it
// changes.
void ContentQuickActionsViewModel::follow() {
    ProviderContainer& c = *m_container;
    const QString id = m_channel.id();
    // The callbacks hold the model weakly, so a late notification after its destruction does
    // nothing.
    QPointer<ContentQuickActionsViewModel> self(this);
    const auto again = [self] {
        if (self)
            self->rebuild();
    };
    m_following.push_back(c.listen(favoritesListProvider, again));
    m_following.push_back(c.listen(channelProgressProvider(id), again));
    m_following.push_back(c.listen(customListsProvider, again));
    m_following.push_back(c.listen(listsForChannelProvider(id), again));
    m_following.push_back(c.listen(currentDismissedContentProvider, again));
    if (quickIsSeries(m_channel)) {
        // A new episode list can change the batch key, so the batch subscription is moved before
        // the rebuild reads through that key.
        m_following.push_back(c.listen(episodesProvider(id), [self] {
            if (!self)
                return;
            self->followBatch();
            self->rebuild();
        }));
        // With an Xtream id the watched episodes come from this holder; without one, followBatch()
        // supplies episode positions instead.
        if (m_channel.xtreamId())
            m_following.push_back(c.listen(watchedEpisodesProvider(id), again));
        followBatch();
    }
    // The key must be built from the same group key and source id as in inputs(), otherwise the
    // holder followed here would not be the one read there.
    if (m_channel.isLive())
        m_following.push_back(c.listen(liveGroupVariantRefsProvider(LiveGroupKey{
                                           m_channel.effectiveLiveGroupKey(), m_channel.sourceId()}),
                                       again));
}

// Episode positions are read only for a series without an Xtream id once
// its episodes are known; the key follows the episode list.
void ContentQuickActionsViewModel::followBatch() {
    if (!quickIsSeries(m_channel) || m_channel.xtreamId())
        return;
    const auto episodes = m_container->read(episodesProvider(m_channel.id()));
    // An empty key stands for episodes that are not available yet, whether they are loading or
    // failed.
    const QString key =
        episodes.hasValue() ? batchProgressKey(quickEpisodeIdsOf(episodes.value())) : QString();
    // An episode notification that leaves the ids as they were keeps the current subscription.
    if (key == m_batchKey)
        return;
    m_batchKey = key;
    // The old subscription is closed even when the new key is empty, so positions of a former
    // episode list no longer cause rebuilds.
    if (m_batchFollowing) {
        m_batchFollowing->close();
        m_batchFollowing.reset();
    }
    if (key.isEmpty())
        return;
    QPointer<ContentQuickActionsViewModel> self(this);
    m_batchFollowing = m_container->listen(batchProgressProvider(key), [self] {
        if (self)
            self->rebuild();
    });
}

// Only reads the holders and adds no subscriptions, so it can run at each rebuild. Favourites and
// progress pass on a loading flag beside the value, so that a value not loaded yet can be told
// from one that does not exist.
QuickActionsInputs ContentQuickActionsViewModel::inputs() const {
    ProviderContainer& c = *m_container;
    const QString id = m_channel.id();
    QuickActionsInputs in{.channel = m_channel};
    const auto favorites = c.read(favoritesListProvider);
    in.favorites = favorites.valueOrNull();
    in.favoritesLoading = favorites.isLoading();
    const auto progress = c.read(channelProgressProvider(id));
    in.progress = progress.valueOrNull();
    in.progressLoading = progress.isLoading();
    if (quickIsSeries(m_channel)) {
        in.episodes = c.read(episodesProvider(id)).valueOrNull();
        if (m_channel.xtreamId())
            in.watchedEpisodeKeys = c.read(watchedEpisodesProvider(id)).valueOrNull();
        else if (!m_batchKey.isEmpty())
            in.batchProgress = c.read(batchProgressProvider(m_batchKey))
                                   .valueOrNull()
                                   .value_or(QHash<QString, BatchProgressEntry>());
    }
    if (m_channel.isLive()) {
        // Copies that are still loading or failed to load count as an empty list here.
        const auto refs = c.read(liveGroupVariantRefsProvider(
            LiveGroupKey{m_channel.effectiveLiveGroupKey(), m_channel.sourceId()}));
        for (const LiveGroupRef& ref : refs.valueOrNull().value_or(QList<LiveGroupRef>()))
            in.liveGroupRefs.append(LiveSourceRef{ref.ref, ref.sourceId});
    }
    for (const CustomList& list :
         c.read(listsForChannelProvider(id)).valueOrNull().value_or(QList<CustomList>()))
        in.listsContaining.append(list.id());
    // A dismissal is matched by type and TMDB id together, because a film and a series can have
    // the same number. Without a TMDB id the flag keeps its default.
    if (m_channel.tmdbId())
        in.dismissed = c.read(currentDismissedContentProvider)
                           .contains(DismissedContent{m_channel.type(), *m_channel.tmdbId()});
    in.listsPanelOpen = m_listsPanelOpen;
    in.changeQualityGiven = m_changeQualityGiven;
    return in;
}

// Replaces the whole derived state. The busy actions and pending lists are kept outside it, so a
// rebuild in the middle of a write does not release a tile too early.
void ContentQuickActionsViewModel::rebuild() {
    m_state = deriveQuickActions(inputs());
    Q_EMIT changed();
}

// The language is the first two letters of the locale name, so "de_DE" asks for the "de" title;
// the poster and the description use the same rule.
QString ContentQuickActionsViewModel::title() const {
    return m_channel.localizedTitle(QLocale().name().left(2));
}

QString ContentQuickActionsViewModel::posterUrl() const {
    return m_channel.localizedPosterImage(QLocale().name().left(2)).value_or(QString());
}

QString ContentQuickActionsViewModel::description() const {
    const QString text = m_channel.localizedDescription(QLocale().name().left(2)).value_or(QString());
    // Text made only of spaces counts as no description; other text is returned untrimmed.
    return text.trimmed().isEmpty() ? QString() : text;
}

QVariantList ContentQuickActionsViewModel::pills() const {
    QVariantList pills;
    if (m_channel.tmdbYear())
        pills.append(quickPill(QString::number(*m_channel.tmdbYear())));
    pills.append(quickPill(texts::typePill(m_channel.type())));
    // A missing rating and a rating of 0 both give no pill; 7.46 is shown as 7.5.
    if (m_channel.tmdbRating().value_or(0) > 0)
        pills.append(quickPill(QString::number(*m_channel.tmdbRating(), 'f', 1), QStringLiteral("star")));
    if (m_state.isFavorite)
        pills.append(quickPill(qtTrId("quick_favorites"), QStringLiteral("favorite")));
    // The watched pill takes the place of the percentage, so the two do not appear together.
    if (m_state.isWatched)
        pills.append(quickPill(qtTrId("quick_watched"), QStringLiteral("check")));
    else if (m_state.progressRatio.value_or(0) > 0)
        pills.append(quickPill(texts::percentWatched(*m_state.progressRatio)));
    return pills;
}

// A true result also guarantees that progressRatio holds a value, which continuePercentText()
// relies on when it dereferences it. A looser condition here would break that.
bool ContentQuickActionsViewModel::showContinue() const {
    return m_state.progressRatio.value_or(0) > 0 && !m_state.isWatched;
}

QString ContentQuickActionsViewModel::continuePercentText() const {
    return showContinue() ? texts::percentWatched(*m_state.progressRatio) : QString();
}

double ContentQuickActionsViewModel::continueProgress() const {
    // Keeps the bar within its range: a ratio of 1.04 gives 1.0, and no ratio gives 0.0.
    return std::clamp(m_state.progressRatio.value_or(0), 0.0, 1.0);
}

// Combines the derived tiles with the busy marks at the moment of the call. Disabled comes from
// the derivation and busy from a running write; trigger() refuses a tap on either. While the lists
// load, the count given to the sublabel is 0.
QVariantList ContentQuickActionsViewModel::actionsForView() const {
    const auto listed = m_container->read(listsForChannelProvider(m_channel.id())).valueOrNull();
    const qsizetype listCount = listed ? listed->size() : 0;
    QVariantList tiles;
    for (const QuickActionTile& tile : m_state.actions) {
        tiles.append(QVariantMap{
            {QStringLiteral("key"), quickActionKey(tile.action)},
            {QStringLiteral("label"), texts::label(tile.action, m_state)},
            {QStringLiteral("sublabel"), texts::sublabel(tile.action, m_channel, m_state, listCount)},
            {QStringLiteral("icon"), quickIconOf(tile.action, m_state)},
            {QStringLiteral("selected"), tile.selected},
            {QStringLiteral("disabled"), tile.disabled},
            {QStringLiteral("busy"), isBusy(tile.action)}});
    }
    return tiles;
}

QString ContentQuickActionsViewModel::listsSubtitle() const {
    const auto listed = m_container->read(listsForChannelProvider(m_channel.id())).valueOrNull();
    // Memberships that are not loaded look like none, so the invitation to add is shown until they
    // arrive.
    return !listed || listed->isEmpty() ? qtTrId("quick_add_to_list") : texts::items(listed->size());
}

QString ContentQuickActionsViewModel::listsBody() const {
    const auto lists = m_container->read(customListsProvider);
    // Loading is tested first, so that the panel does not report "empty" or show unselected chips
    // while either holder is still on its way.
    if (lists.isLoading() || m_container->read(listsForChannelProvider(m_channel.id())).isLoading())
        return QStringLiteral("loading");
    if (lists.hasError())
        return QStringLiteral("error");
    if (lists.valueOrNull().value_or(QList<CustomList>()).isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("chips");
}

QString ContentQuickActionsViewModel::listsError() const {
    const auto lists = m_container->read(customListsProvider);
    return lists.hasError() ? qtTrId("lists_load_failed") + lists.errorText() : QString();
}

QVariantList ContentQuickActionsViewModel::chips() const {
    const QList<CustomList> lists =
        m_container->read(customListsProvider).valueOrNull().value_or(QList<CustomList>());
    const auto listed = m_container->read(listsForChannelProvider(m_channel.id())).valueOrNull();
    QVariantList chips;
    for (const CustomList& list : lists) {
        // Read-only lists get no chip, so the viewer is not offered a change to them.
        if (list.readOnly())
            continue;
        // Memberships are compared by list id. While they are not loaded, no chip is selected.
        const bool holds = listed && std::any_of(listed->cbegin(), listed->cend(),
                                                 [&](const CustomList& l) { return l.id() == list.id(); });
        // The name is outside text: the view shows it as plain text.
        chips.append(QVariantMap{
            {QStringLiteral("id"), list.id()},
            {QStringLiteral("label"), list.name() + QStringLiteral(" · ") + texts::items(list.itemCount())},
            {QStringLiteral("selected"), holds},
            {QStringLiteral("disabled"), m_pendingLists.contains(list.id())}});
    }
    return chips;
}

// A tile that is present but disabled does not count as offered; a busy one still does.
bool ContentQuickActionsViewModel::offers(QuickAction action) const {
    return std::any_of(
        m_state.actions.cbegin(), m_state.actions.cend(),
        [action](const QuickActionTile& tile) { return tile.action == action && !tile.disabled; });
}

// Looks only through the tiles of the current state, so a key that is unknown or whose tile has
// just disappeared does nothing.
void ContentQuickActionsViewModel::trigger(const QString& key) {
    for (const QuickActionTile& tile : std::as_const(m_state.actions)) {
        if (quickActionKey(tile.action) != key)
            continue;
        // Checked here as well as shown in the view, since the state can change between drawing
        // and tap. A second tap during a running write is dropped.
        if (tile.disabled || isBusy(tile.action))
            return;
        switch (tile.action) {
            case QuickAction::Favorite:
                spawn(toggleFavorite(), QStringLiteral("quick actions: favourite"));
                return;
            case QuickAction::Replay:
                // The sheet ends here and the caller that awaits the request does the replaying;
                // Change quality works in the same way.
                if (m_finish)
                    m_finish(QuickActionsOutcome::Replay);
                return;
            case QuickAction::ChangeQuality:
                if (m_finish)
                    m_finish(QuickActionsOutcome::ChangeQuality);
                return;
            case QuickAction::MarkWatched:
                spawn(toggleWatched(), QStringLiteral("quick actions: watched"));
                return;
            case QuickAction::MyLists:
                m_listsPanelOpen = !m_listsPanelOpen;
                // rebuild() replaces the list this loop is walking through, so the return has to
                // follow at once and the tile must not be used again.
                rebuild();
                return;
            case QuickAction::RemoveFromHistory:
                spawn(removeFromHistory(), QStringLiteral("quick actions: history"));
                return;
            case QuickAction::Dismiss:
                spawn(toggleDismiss(), QStringLiteral("quick actions: dismissal"));
                return;
        }
    }
}

void ContentQuickActionsViewModel::openDetails() {
    if (m_finish)
        m_finish(QuickActionsOutcome::OpenDetails);
}

// Running writes are not cancelled: they complete, but show no message and no longer update the
// tiles.
void ContentQuickActionsViewModel::close() {
    m_open = false;
}

// Signals without a rebuild, because the derived state does not depend on which actions are busy.
void ContentQuickActionsViewModel::setBusy(QuickAction action, bool busy) {
    if (busy)
        m_busy.insert(static_cast<int>(action));
    else
        m_busy.remove(static_cast<int>(action));
    Q_EMIT changed();
}

// With hideCurrent, a message already on screen is dismissed before the new one is handed over.
// Without a duration the message keeps its own default.
void ContentQuickActionsViewModel::showMessage(const QString& text, bool hideCurrent,
                                               std::optional<int> durationMs) {
    // A write that ends after the sheet has closed stays silent.
    if (!m_open)
        return;
    const auto snackBar = m_container->read(snackBarServiceProvider);
    if (!snackBar)
        return;
    if (hideCurrent && snackBar->showing())
        snackBar->dismiss();
    SnackBarMessage message;
    message.text = text;
    if (durationMs)
        message.duration = std::chrono::milliseconds(*durationMs);
    snackBar->show(std::move(message));
}

// Takes one of three routes: films and series with a TMDB id toggle by that id, a live favourite
// is removed through the refs and ids the derivation recorded, and the remaining cases toggle the
// channel itself.
QCoro::Task<void> ContentQuickActionsViewModel::toggleFavorite() {
    if (isBusy(QuickAction::Favorite))
        co_return;
    QPointer<ContentQuickActionsViewModel> self(this);
    ProviderContainer& container = *m_container;
    // The copy lives in the coroutine's frame, so the write can go on if the model is destroyed
    // while it is suspended. The container is used after the awaits too, so it must outlive the
    // write.
    const Channel channel = m_channel;
    // The toggle works on what the last rebuild showed.
    const bool wasFavorite = m_state.isFavorite;
    // Copied because a rebuild during an await replaces m_state while the loops below still need
    // the refs and ids.
    const LiveFavoriteRemoval removal = m_state.liveRemoval;
    setBusy(QuickAction::Favorite, true);
    try {
        FavoriteIdsNotifier& ids = container.notifier(favoriteIdsProvider);
        if (channel.tmdbId() &&
            (channel.type() == QLatin1String("movie") || channel.type() == QLatin1String("series"))) {
            auto toggling = ids.toggleTmdb(*channel.tmdbId(), channel.type());
            co_await toggling;
        } else if (channel.type() == QLatin1String("live") && wasFavorite && !removal.isEmpty()) {
            // The refs go in one call and the ids one after another: 2 refs and 3 ids make one
            // removal followed by three toggles. The first failure jumps to the catch, so the ids
            // after it are left untouched.
            if (!removal.refs.isEmpty()) {
                QList<LiveGroupRef> refs;
                for (const LiveSourceRef& ref : removal.refs)
                    refs.append(LiveGroupRef{ref.ref, ref.sourceId});
                auto removing = ids.removeLiveFavoriteRefs(channel.id(), refs);
                co_await removing;
            }
            for (const QString& id : removal.ids) {
                // The notifier is fetched again for each id, since a reference taken before an
                // await may no longer be valid after it.
                auto removing = removeQuickFavoriteById(container.notifier(favoriteIdsProvider), id);
                co_await removing;
            }
        } else {
            auto toggling = ids.toggleChannel(channel);
            co_await toggling;
        }
    } catch (const std::exception& error) {
        AppLogger::instance().debug(
            QStringLiteral("favorites"),
            QStringLiteral("[FAVORITE] quick-actions toggle failed for %1 (tmdb=%2, type=%3): %4")
                .arg(channel.id(),
                     channel.tmdbId() ? QString::number(*channel.tmdbId()) : QStringLiteral("null"),
                     channel.type(), QString::fromUtf8(error.what())));
        if (self)
            self->showMessage(qtTrId("quick_load_failed"), false, kQuickMessageMs);
    }
    // After closing, the busy mark is left in place and no signal is sent, as the sheet no longer
    // needs its tiles updated.
    if (self && self->m_open)
        self->setBusy(QuickAction::Favorite, false);
}

QCoro::Task<void> ContentQuickActionsViewModel::toggleWatched() {
    if (isBusy(QuickAction::MarkWatched))
        co_return;
    QPointer<ContentQuickActionsViewModel> self(this);
    ProviderContainer& container = *m_container;
    const QString id = m_channel.id();
    // Taken before the write, because a rebuild may have flipped the state by the time the message
    // is chosen.
    const bool wasWatched = m_state.isWatched;
    setBusy(QuickAction::MarkWatched, true);
    try {
        const auto history = container.read(watchHistoryServiceProvider);
        // Unmarking goes through deleteHistory(), the same call that Remove from history uses;
        // only marking uses the toggle.
        if (wasWatched) {
            auto deleting = history->deleteHistory(id);
            co_await deleting;
        } else {
            auto marking = history->toggleMarkAsWatched(id);
            co_await marking;
        }
        // The write does not change m_state itself. Invalidating the progress holder makes its
        // value be fetched again, and the subscription from follow() then rebuilds the tiles. It
        // happens even when the model has gone, for other readers of the same progress.
        container.invalidate(channelProgressProvider(id));
        if (self)
            self->showMessage(qtTrId(wasWatched ? "quick_marked_unwatched" : "quick_marked_watched"), true,
                              kQuickMessageMs);
    } catch (const std::exception&) {
        if (self)
            self->showMessage(
                qtTrId(wasWatched ? "quick_mark_unwatched_failed" : "quick_mark_watched_failed"), true,
                std::nullopt);
    }
    if (self && self->m_open)
        self->setBusy(QuickAction::MarkWatched, false);
}

// Keeps the order of toggleWatched(): mark busy, write, show a message, release the tile. The
// messages do not depend on whether the title was watched.
QCoro::Task<void> ContentQuickActionsViewModel::removeFromHistory() {
    if (isBusy(QuickAction::RemoveFromHistory))
        co_return;
    QPointer<ContentQuickActionsViewModel> self(this);
    ProviderContainer& container = *m_container;
    const QString id = m_channel.id();
    setBusy(QuickAction::RemoveFromHistory, true);
    try {
        auto deleting = container.read(watchHistoryServiceProvider)->deleteHistory(id);
        co_await deleting;
        if (self)
            self->showMessage(qtTrId("quick_removed_history"), true, kQuickMessageMs);
    } catch (const std::exception&) {
        if (self)
            self->showMessage(qtTrId("quick_remove_history_failed"), true, std::nullopt);
    }
    if (self && self->m_open)
        self->setBusy(QuickAction::RemoveFromHistory, false);
}

QCoro::Task<void> ContentQuickActionsViewModel::toggleDismiss() {
    const Channel channel = m_channel;
    // Dismissals are stored by TMDB id and type, so other titles leave before the tile is marked
    // busy. The check also makes the later dereferences of the id valid.
    if (!channel.tmdbId() ||
        (channel.type() != QLatin1String("movie") && channel.type() != QLatin1String("series")))
        co_return;
    if (isBusy(QuickAction::Dismiss))
        co_return;
    QPointer<ContentQuickActionsViewModel> self(this);
    ProviderContainer& container = *m_container;
    // Fixes both the direction of the write and its message, even if the dismissals change during
    // the await.
    const bool wasDismissed = m_state.isDismissed;
    setBusy(QuickAction::Dismiss, true);
    try {
        DismissedContentNotifier& dismissals = container.notifier(dismissedContentProvider);
        if (wasDismissed) {
            auto undoing = dismissals.undismiss(*channel.tmdbId(), channel.type());
            co_await undoing;
        } else {
            auto dismissing = dismissals.dismiss(*channel.tmdbId(), channel.type());
            co_await dismissing;
        }
        if (self)
            self->showMessage(qtTrId(wasDismissed ? "quick_undismissed" : "quick_dismissed"), true,
                              kQuickMessageMs);
    } catch (const std::exception&) {
        if (self)
            self->showMessage(qtTrId("quick_load_failed"), true, std::nullopt);
    }
    if (self && self->m_open)
        self->setBusy(QuickAction::Dismiss, false);
}

// Pending writes are tracked by list id, so two different lists can be changed at the same time
// while a second tap on the same one is dropped.
void ContentQuickActionsViewModel::toggleList(const QString& listId) {
    if (m_pendingLists.contains(listId))
        return;
    spawn(toggleListMembership(listId), QStringLiteral("quick actions: list"));
}

QCoro::Task<void> ContentQuickActionsViewModel::toggleListMembership(QString listId) {
    if (m_pendingLists.contains(listId))
        co_return;
    QPointer<ContentQuickActionsViewModel> self(this);
    ProviderContainer& container = *m_container;
    const Channel channel = m_channel;
    // Whether the title is in the list as the last rebuild showed it.
    const auto listed = container.read(listsForChannelProvider(channel.id())).valueOrNull();
    // Memberships that are not loaded count as not holding the title, so the tap then adds it. The
    // answer is fixed before the await.
    const bool holds = listed && std::any_of(listed->cbegin(), listed->cend(),
                                             [&](const CustomList& list) { return list.id() == listId; });
    // Marked and signalled before the first suspension, so the chip is disabled as soon as the
    // write starts.
    m_pendingLists.insert(listId);
    Q_EMIT changed();
    try {
        const auto actions = container.read(customListActionsProvider);
        if (holds) {
            auto removing = actions->removeItemForChannel(listId, channel);
            co_await removing;
        } else {
            auto adding = actions->addItemForChannel(listId, channel);
            co_await adding;
        }
    } catch (const std::exception& error) {
        if (self)
            self->showMessage(qtTrId("lists_failed") + humanizeError(error), true, std::nullopt);
    }
    // The chip is released after success and failure alike, so that the viewer can try again.
    if (self && self->m_open) {
        self->m_pendingLists.remove(listId);
        Q_EMIT self->changed();
    }
}

// The result tells whether the name was accepted, not whether the list was created: " Films "
// starts a list called "Films" and returns true at once, while a name of only spaces returns
// false. A later failure appears as a message.
bool ContentQuickActionsViewModel::createList(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    spawn(createListWithTitle(trimmed), QStringLiteral("quick actions: new list"));
    return true;
}

QCoro::Task<void> ContentQuickActionsViewModel::createListWithTitle(QString name) {
    QPointer<ContentQuickActionsViewModel> self(this);
    ProviderContainer& container = *m_container;
    const Channel channel = m_channel;
    try {
        auto creating =
            container.read(customListActionsProvider)->createAndAddItem(name, channel.id(), channel);
        co_await creating;
        if (self && self->m_open) {
            // The panel is opened so that the viewer sees the lists after the creation. The flag
            // is an input of the derivation, so it takes effect only through the rebuild.
            self->m_listsPanelOpen = true;
            self->rebuild();
        }
    } catch (const std::exception& error) {
        if (self)
            self->showMessage(qtTrId("lists_create_failed") + humanizeError(error), true, std::nullopt);
    }
}

}  // namespace tavix
