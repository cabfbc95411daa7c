/*
 * Follows the source list and turns the end of a sync into a reload of the catalogue views. Route,
 * player, source and profile changes all lead to build(), which either stops everything or brings
 * subscriptions and timers in line with the current state. The timers only invalidate the source
 * list; the listener on that list then starts the next pass. Work that follows from a pass is
 * queued and checks again that the watcher is still running.
 */
#include "global_sync_watcher.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "core/router/router.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

QStringList GlobalSyncWatcher::hiddenRoutePrefixes() {
    return {QStringLiteral("/disclaimer"),  QStringLiteral("/login"),    QStringLiteral("/tv-login"),
            QStringLiteral("/link-device"), QStringLiteral("/profiles"), QStringLiteral("/onboarding"),
            QStringLiteral("/player")};
}

bool GlobalSyncWatcher::isHiddenRoute(const QString& path) {
    for (const QString& prefix : hiddenRoutePrefixes()) {
        // A plain, case-sensitive prefix test: "/profiles/edit" is hidden through "/profiles". An
        // empty path matches no prefix.
        if (path.startsWith(prefix))
            return true;
    }
    return false;
}

QStringList GlobalSyncWatcher::holdersAfterCompletion() {
    return catalogueViewHolders();
}

GlobalSyncWatcher::GlobalSyncWatcher(ProviderContainer& container, std::shared_ptr<Router> router,
                                     QObject* parent)
    : QObject(parent), m_container(container) {
    setRouter(std::move(router));
}

GlobalSyncWatcher::~GlobalSyncWatcher() {
    disconnect(m_routerConnection);
    stopWatching();
}

void GlobalSyncWatcher::setPlayerActive(bool active) {
    if (active == m_playerActive)
        return;
    m_playerActive = active;
    build();
}

void GlobalSyncWatcher::setRouter(std::shared_ptr<Router> router) {
    disconnect(m_routerConnection);
    m_router = std::move(router);
    if (m_router)
        m_routerConnection =
            connect(m_router.get(), &Router::pagesChanged, this, &GlobalSyncWatcher::locationChanged);
    // The query is cut off, so "/movies?sort=name" becomes "/movies" and a change in the query
    // alone starts no pass. Without a router the path is empty, which does not count as hidden.
    m_currentPath = m_router ? m_router->location().section(QLatin1Char('?'), 0, 0) : QString();
    build();
}

void GlobalSyncWatcher::locationChanged() {
    const QString path = m_router ? m_router->location().section(QLatin1Char('?'), 0, 0) : QString();
    if (path == m_currentPath)
        return;
    m_currentPath = path;
    build();
}

void GlobalSyncWatcher::stopWatching() {
    m_watching = false;
    m_pollTimer.cancel();
    m_heartbeat.cancel();
    m_sources.close();
    m_profile.close();
}

void GlobalSyncWatcher::reloadSources() {
    // Only while shown: the new list builds the watcher again.
    if (m_watching)
        m_container.invalidate(sourcesProvider);
}

void GlobalSyncWatcher::afterFrame(std::function<void()> work) {
    // A queued call runs once control is back in the event loop, after build() has finished, and
    // Qt drops it if the watcher is destroyed first.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void GlobalSyncWatcher::build() {
    // Reading a holder may settle it at once and call back into build().
    if (m_building)
        return;
    // Each way out of this method must clear the flag; left set, it would turn every later pass
    // away.
    m_building = true;

    if (m_playerActive || isHiddenRoute(m_currentPath)) {
        // Was-syncing keeps its value: a sync that ends meanwhile is handled
        // at the first pass back on a content page.
        stopWatching();
        m_building = false;
        return;
    }
    m_watching = true;

    QPointer<GlobalSyncWatcher> self(this);
    // Subscribes only when no subscription is active, as the listener itself calls build() again.
    // After a stop the next pass subscribes anew.
    if (!m_sources.isActive()) {
        m_sources = m_container.listen(sourcesProvider, [self] {
            if (self)
                self->build();
        });
    }
    const AsyncValue<QList<Source>> listed = m_container.read(sourcesProvider);
    QList<Source> active;
    if (listed.hasValue()) {
        for (const Source& source : listed.value()) {
            if (source.isActive())
                active.append(source);
        }
    }

    const QDateTime now = m_container.clock().now();
    bool syncing = false;
    for (const Source& source : active) {
        if (source.isContentSyncingNow(now) || source.isLiveSyncingNow(now)) {
            syncing = true;
            break;
        }
    }

    // A running timer is left alone. If each pass restarted the heartbeat below, passes 2 s apart
    // would keep putting off its 60 s tick.
    if (syncing && !m_pollTimer.isActive()) {
        m_pollTimer = m_container.clock().every(kPollInterval, [self] {
            if (self)
                self->reloadSources();
        });
    } else if (!syncing) {
        m_pollTimer.cancel();
    }
    if (!m_heartbeat.isActive()) {
        m_heartbeat = m_container.clock().every(kHeartbeatInterval, [self] {
            if (self)
                self->reloadSources();
        });
    }

    if (!m_profile.isActive()) {
        m_profile = m_container.listen(currentProfileProvider, [self] {
            if (self)
                self->build();
        });
    }
    const AsyncValue<Profile> profile = m_container.read(currentProfileProvider);
    if (profile.hasValue() && listed.hasValue()) {
        const QString profileId = profile.value().id();
        const QList<Source> sources = listed.value();
        // The id and the list are copied, so the check works on what this pass saw. It is also
        // given a test with which it can ask whether the watcher still runs.
        afterFrame([self, profileId, sources] {
            if (!self || !self->m_watching)
                return;
            ProviderContainer& container = self->m_container;
            spawn(checkCatalogueFreshness(
                      container, [self] { return self && self->m_watching; }, profileId, sources),
                  QStringLiteral("catalogue freshness check"));
        });
    }

    // Only the step from syncing to not syncing counts: passes of true, true, false give one
    // completion, and a first pass without a sync gives none.
    if (m_wasSyncing && !syncing) {
        afterFrame([self] {
            if (self && self->m_watching)
                self->handleCompletion();
        });
    }
    m_wasSyncing = syncing;
    m_building = false;
}

void GlobalSyncWatcher::handleCompletion() {
    const qint64 now = m_container.clock().nowMs();
    // Measured from the last completion that reloaded, since a skipped one does not move the mark.
    // After a reload at 10000 ms, one at 13000 is skipped (3000 < 5000) and one at 15000 reloads
    // again.
    if (m_lastCompletionMs && now - *m_lastCompletionMs < kCompletionDebounce.count())
        return;
    m_lastCompletionMs = now;
    for (const auto& step : catalogueInvalidations(m_container, holdersAfterCompletion())) {
        try {
            step();
        } catch (...) {
            // One view that cannot reload must not keep the others stale.
        }
    }
}

}  // namespace tavix
