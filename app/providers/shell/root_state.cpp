/*
 * Keeps the run-long background work going and derives three published values: the page path,
 * whether a player is active, and whether the app counts as online. start() wires the router and
 * the container's activity and connectivity holders to update(), which recomputes all three values
 * together and opens or closes the two sync subscriptions. The foreground steps are built in the
 * constructor and run by resumed(), or partly by connectivityChanged(). Since update() does
 * nothing unless m_started is set, following begins with start() and ends with dispose().
 */
#include "root_state.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "core/database_maintenance_service.h"
#include "core/offline/mutation_replay_service.h"
#include "core/router/router.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/database_providers.h"
#include "providers/history_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {
bool isPlayerPath(const QString& path) {
    // A plain prefix test, so "/player/live?id=1" matches with or without its query; update()
    // strips the query first, resumed() does not.
    return path.startsWith(QLatin1String("/player"));
}
}  // namespace

RootState::RootState(ProviderContainer& container, std::shared_ptr<Router> router, QObject* parent)
    : QObject(parent), m_container(container), m_router(std::move(router)) {
    // The step can be called after this object is gone, so it holds a guarded pointer and does
    // nothing once that is null. A resume passes false, while the timer in start() passes true to
    // force the refresh.
    QPointer<RootState> self(this);
    m_steps = foregroundSteps(m_container, [self] {
        if (self)
            spawn(self->refreshGuidesForActiveSources(false), QStringLiteral("guide refresh on resume"));
    });
}

RootState::~RootState() {
    dispose();
}

QString RootState::location() const {
    return m_location;
}

void RootState::start() {
    if (m_started)
        return;
    m_started = true;

    QPointer<RootState> self(this);
    m_guideTimer = m_container.clock().every(kGuideRefreshInterval, [self] {
        if (self)
            spawn(self->refreshGuidesForActiveSources(true), QStringLiteral("six-hourly guide refresh"));
    });

    m_container.read(mutationReplayServiceProvider)->start(m_container.read(apiClientProvider));

    const auto database = m_container.read(appDatabaseProvider);
    const auto accounts = m_container.read(localAccountRepositoryProvider);
    m_maintenance = std::make_unique<DbMaintenanceService>(*database, *accounts, m_container.sharedClock());
    m_maintenance->scheduleIfDue();

    // Both subscriptions ignore the new value and only signal a change; the handlers read the
    // container again, so they act on the current value.
    m_activity = m_container.listen(playerActivityProvider, [self] {
        if (self)
            self->update();
    });
    m_connectivity = m_container.listen(connectivityProvider, [self] {
        if (self)
            self->connectivityChanged();
    });
    // Records the state at start, so that the first change is compared with a real value: starting
    // offline and then going online counts as a reconnect.
    m_lastConnectivity = m_container.read(connectivityProvider);
    if (m_router) {
        m_routerConnection = connect(m_router.get(), &Router::pagesChanged, this, &RootState::update);
    }
    // Brings the values up to date at once instead of waiting for the first change; this needs
    // m_started to be set already.
    update();
}

void RootState::dispose() {
    if (!m_started)
        return;
    // Cleared first, so that an update() arriving during or after the teardown returns early and
    // cannot reopen the sync subscriptions closed below.
    m_started = false;
    m_guideTimer.cancel();
    if (m_maintenance)
        m_maintenance->stop();
    m_activity.close();
    m_connectivity.close();
    m_watchNextSync.close();
    m_bootSyncTrigger.close();
    disconnect(m_routerConnection);
}

void RootState::connectivityChanged() {
    const bool nowOnline = m_container.read(connectivityProvider);
    const bool wasOnline = m_lastConnectivity;
    m_lastConnectivity = nowOnline;
    // Only the step from offline to online drains the queue; a notification that finds the state
    // unchanged, or a drop to offline, just refreshes the values.
    if (!wasOnline && nowOnline)
        m_steps.drainOfflineQueue();
    update();
}

void RootState::update() {
    if (!m_started)
        return;
    const QString path = m_router ? m_router->location().section(QLatin1Char('?'), 0, 0) : QString();
    const bool active = isPlayerPath(path) || m_container.read(playerActivityProvider);
    // Playback counts as online whatever the connectivity says: with a player active and no
    // connection, online stays true until playback ends.
    const bool online = active || m_container.read(connectivityProvider);

    // The empty callback is enough, because the subscription is there to keep the holder in use
    // and the read asks for its value. The isActive() check prevents a second subscription when
    // update() runs again outside playback, as it does on each page change.
    if (!active && !m_watchNextSync.isActive()) {
        m_watchNextSync = m_container.listen(watchNextSyncProvider, [] {});
        m_container.read(watchNextSyncProvider);
    } else if (active) {
        m_watchNextSync.close();
    }
    if (!active && !m_bootSyncTrigger.isActive()) {
        m_bootSyncTrigger = m_container.listen(bootSyncTriggerProvider, [] {});
        m_container.read(bootSyncTriggerProvider);
    } else if (active) {
        m_bootSyncTrigger.close();
    }

    // All three comparisons and assignments come before the first signal, so a slot that reads
    // another property sees values from the same pass. Unchanged values emit nothing.
    const bool locationMoved = path != m_location;
    const bool activityMoved = active != m_playerActive;
    const bool onlineMoved = online != m_online;
    m_location = path;
    m_playerActive = active;
    m_online = online;
    if (locationMoved)
        Q_EMIT locationChanged();
    if (activityMoved)
        Q_EMIT playerActiveChanged();
    if (onlineMoved)
        Q_EMIT onlineChanged();
}

void RootState::applicationStateChanged(Qt::ApplicationState state) {
    // Any state but active marks the app as away, so inactive, hidden, active gives one resumed(),
    // while an active state with nothing before it gives none.
    if (state != Qt::ApplicationActive) {
        m_wentAway = true;
        return;
    }
    if (!m_wentAway)
        return;
    m_wentAway = false;
    resumed();
}

void RootState::resumed() {
    const QString path = m_router ? m_router->location() : QString();
    // Each step starts its work and returns; a failing one must not hold up
    // the others.
    auto run = [](const std::function<void()>& step) {
        if (!step)
            return;
        try {
            step();
        } catch (...) {
        }
    };
    // The system UI mode is left alone on a player page; the remaining steps run on every page.
    if (!isPlayerPath(path))
        run(m_steps.requestSystemUiMode);
    run(m_steps.refreshTokenIfNeeded);
    run(m_steps.reloadSources);
    run(m_steps.reloadWatchHistory);
    run(m_steps.refreshGuides);
    run(m_steps.reloadLiveCatalogues);
    run(m_steps.refreshAnnouncement);
    run(m_steps.drainOfflineQueue);
}

QCoro::Task<void> RootState::refreshGuidesForActiveSources(bool force) {
    QPointer<RootState> self(this);
    // After an await this object may be gone, so the loop works on locals alone: the copied source
    // list, the profile id and the refresh function.
    ProviderContainer* container = &m_container;
    try {
        // A failed holder still carries its previous value; a failure ends the
        // pass like a missing value does.
        const AsyncValue<Profile> profile = container->read(currentProfileProvider);
        if (!profile.hasValue() || profile.hasError())
            co_return;
        const AsyncValue<QList<Source>> sources = container->read(sourcesProvider);
        if (!sources.hasValue() || sources.hasError())
            co_return;
        const QString profileId = profile.value().id();
        const QList<Source> list = sources.value();
        const SourceGuideRefresh refresh = container->read(sourceGuideRefreshProvider);
        for (const Source& source : list) {
            if (!source.isActive())
                continue;
            auto refreshing = refresh(source.id(), profileId, force);
            co_await refreshing;
            // The root went away with the run: its container goes too.
            if (!self)
                co_return;
        }
    } catch (...) {
        // The remaining sources wait for the next trigger.
    }
}

}  // namespace tavix
