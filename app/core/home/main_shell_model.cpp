/*
 * Works out what the main shell shows from callbacks that it reads again on each refresh(). The
 * free functions turn the sources' state into banner conditions and the progress into labels; the
 * model adds what must be remembered between refreshes: dismissals, the previous matching state,
 * the visited tabs and the last profile. The end of a matching, seen as a change from running to
 * not running, queues a coroutine that empties the response cache and then reloads the content.
 */
#include "core/home/main_shell_model.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "base/async/spawn.h"

namespace tavix {

bool mainShellTmdbCondition(const AsyncValue<QList<Source>>& sources, bool previous, const QDateTime& now) {
    if (sources.isLoading() || sources.hasError())
        return previous;
    const QList<Source>& list = sources.value();
    // One source still in its first matching is enough. A source whose first matching is done does
    // not count, even while it syncs with TMDB again.
    return std::any_of(list.cbegin(), list.cend(), [&now](const Source& source) {
        return source.isTmdbSyncingNow(now) && !source.tmdbInitialMatchDone();
    });
}

bool mainShellSyncCondition(const AsyncValue<QList<Source>>& sources, const QDateTime& now) {
    if (sources.isLoading() || sources.hasError())
        return false;
    const QList<Source>& list = sources.value();
    return std::any_of(list.cbegin(), list.cend(), [&now](const Source& source) {
        // A set flag is not enough: the source must also report fresh progress at `now`, so a flag
        // left on without it does not hold the banner up.
        return (source.contentSyncInProgress() || source.liveSyncInProgress()) &&
               source.hasFreshSyncProgress(now);
    });
}

QString mainShellSyncLabel(const std::optional<SyncProgressEvent>& event) {
    if (!event)
        return qtTrId("shell_sync_downloading");
    QString label;
    switch (event->phase) {
        case SyncPhase::Credentials:
            label = qtTrId("shell_sync_connecting");
            break;
        case SyncPhase::Download:
            label = qtTrId("shell_sync_downloading");
            break;
        case SyncPhase::Parse:
            label = qtTrId("shell_sync_parsing");
            break;
        case SyncPhase::Push:
            label = qtTrId("shell_sync_pushing");
            break;
        case SyncPhase::Upsert:
        case SyncPhase::Analyze:
        case SyncPhase::Complete:
        case SyncPhase::Error:
            label = qtTrId("shell_sync_storing");
            break;
    }
    // Both numbers are optional and the total must be above 0. For example, 120 processed of 500
    // appends " 120/500" to the phase text.
    if (event->processed && event->total && *event->total > 0)
        label += QStringLiteral(" %1/%2").arg(*event->processed).arg(*event->total);
    return label;
}

QString mainShellTmdbLabel(const AsyncValue<double>& progress) {
    QString label = qtTrId("shell_tmdb_enriching");
    if (progress.hasValue() && !progress.hasError()) {
        const double share = progress.value();
        // NaN is tested by name because lround has no usable result for it. A share of 0.426 gives
        // lround(42.6), shown as " 43%"; a share of 1.0 or more shows the plain text.
        if (!std::isnan(share) && share < 1.0)
            label += QStringLiteral(" %1%").arg(std::lround(share * 100.0));
    }
    return label;
}

MainShellModel::MainShellModel(MainShellDependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {}

QVariantList MainShellModel::visitedTabs() const {
    // QSet iterates in no fixed order, so the indexes are sorted to give the view a stable list.
    QList<int> sorted(m_visited.cbegin(), m_visited.cend());
    std::sort(sorted.begin(), sorted.end());
    QVariantList result;
    for (int index : sorted)
        result.append(index);
    return result;
}

void MainShellModel::refresh() {
    const QDateTime now = m_deps.clock->now();
    const AsyncValue<QList<Source>> sources = m_deps.sources();
    // m_tmdbRunning serves as the previous answer, so it must be read here before
    // tmdbRunningTransition() overwrites it on the next line.
    const bool tmdb = mainShellTmdbCondition(sources, m_tmdbRunning, now);
    tmdbRunningTransition(tmdb);

    const bool sync = mainShellSyncCondition(sources, now);
    // A banner swiped away comes back the next time its condition turns true.
    if (!sync)
        m_syncDismissed = false;
    if (!tmdb)
        m_tmdbDismissed = false;
    m_syncCondition = sync;
    m_syncLabel = mainShellSyncLabel(m_deps.syncEvent ? m_deps.syncEvent() : std::nullopt);
    // The share is counted over every row of the active sources, so it is
    // asked for only while its banner can show: on a large catalogue the count
    // holds the reader for a moment the home's first rows would wait behind.
    m_tmdbLabel = tmdb && m_deps.tmdbProgress ? mainShellTmdbLabel(m_deps.tmdbProgress())
                                              : qtTrId("shell_tmdb_enriching");
    Q_EMIT bannersChanged();

    std::optional<Profile> profile;
    if (m_deps.profile) {
        const AsyncValue<Profile> state = m_deps.profile();
        // A profile that is loading or has failed leaves the optional empty, and the getters then
        // return empty values.
        if (state.status() == AsyncStatus::Data)
            profile = state.value();
    }
    // Only the three values exposed as properties are compared, so another change in the profile
    // neither replaces the stored copy nor signals. The first test also guards the dereference of
    // m_profile: the second is reached only when both are set or both are empty.
    const bool profileDiffers =
        profile.has_value() != m_profile.has_value() ||
        (profile && (profile->name() != m_profile->name() || profile->avatarUrl() != m_profile->avatarUrl() ||
                     profile->isKids() != m_profile->isKids()));
    if (profileDiffers) {
        m_profile = std::move(profile);
        Q_EMIT profileChanged();
    }
}

void MainShellModel::tmdbRunningTransition(bool running) {
    // Only the step from running to stopped reloads; repeated refreshes with the same answer do
    // nothing more.
    if (m_tmdbRunning && !running) {
        // After the current frame, and only while the shell is still there:
        // the queued call is dropped with this object.
        QMetaObject::invokeMethod(
            this, [this] { spawn(reloadAfterMatching(), QStringLiteral("main shell TMDB end")); },
            Qt::QueuedConnection);
    }
    m_tmdbRunning = running;
}

QCoro::Task<void> MainShellModel::reloadAfterMatching() {
    // The model can be destroyed while the coroutine is suspended, so this pointer is tested
    // before m_deps is touched again.
    QPointer<MainShellModel> self(this);
    // The cache is emptied before the holders reload, since otherwise they could be filled again
    // with responses stored before the matching ended.
    if (m_deps.clearResponseCache) {
        auto clearing = m_deps.clearResponseCache();
        co_await clearing;
    }
    if (!self)
        co_return;
    if (m_deps.invalidateContent)
        m_deps.invalidateContent();
}

void MainShellModel::selectNavigationIndex(int index, bool tvLayout) {
    if (tvLayout && index == 4) {
        push(QStringLiteral("/lists"));
        return;
    }
    if (tvLayout && index == 5) {
        push(QStringLiteral("/search"));
        return;
    }
    // Only tabs 0 to 3 exist. Indexes 4 and 5 also end here when the layout is not the TV one.
    if (index < 0 || index > 3)
        return;
    if (index == m_selected && m_visited.contains(index))
        return;
    m_selected = index;
    m_visited.insert(index);
    Q_EMIT tabsChanged();
}

QString MainShellModel::phoneBack() {
    // On tab 2, for example, this selects tab 0, which emits tabsChanged() before "home" is
    // returned; a second back then asks for confirmation.
    if (m_selected != 0) {
        selectNavigationIndex(0, false);
        return QStringLiteral("home");
    }
    return QStringLiteral("confirmExit");
}

void MainShellModel::dismissSyncBanner() {
    if (m_syncDismissed)
        return;
    m_syncDismissed = true;
    Q_EMIT bannersChanged();
}

void MainShellModel::dismissTmdbBanner() {
    if (m_tmdbDismissed)
        return;
    m_tmdbDismissed = true;
    Q_EMIT bannersChanged();
}

void MainShellModel::openSettings() {
    push(QStringLiteral("/settings"));
}

void MainShellModel::openSearch() {
    push(QStringLiteral("/search"));
}

void MainShellModel::openProfiles() {
    push(QStringLiteral("/profiles?manual=1"));
}

void MainShellModel::push(const QString& address) {
    if (m_deps.push)
        m_deps.push(address);
}

}  // namespace tavix
