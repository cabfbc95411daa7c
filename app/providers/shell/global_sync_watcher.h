#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "base/state/provider_container.h"
#include "base/time/clock.h"

namespace tavix {

class Router;

// The invisible app-level watcher over every content page. It keeps the source
// list fresh (every 2 s while an active source reports a running sync, every
// 60 s in any case), reloads the catalogue views once a sync has finished, and
// hands the profile's sources to the catalogue freshness check after every
// pass. It stands still on the sign-in, onboarding, profile and player pages
// and while a player is active.
class GlobalSyncWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr Clock::Duration kPollInterval{2000};
    static constexpr Clock::Duration kHeartbeatInterval{60000};
    // Completions closer together than this reload the views once.
    static constexpr Clock::Duration kCompletionDebounce{5000};

    // Paths (and everything under them) where the watcher stands still.
    static QStringList hiddenRoutePrefixes();
    static bool isHiddenRoute(const QString& path);
    // What a finished sync recomputes, by holder name, in order.
    static QStringList holdersAfterCompletion();

    // The container outlives the watcher.
    GlobalSyncWatcher(ProviderContainer& container, std::shared_ptr<Router> router,
                      QObject* parent = nullptr);
    ~GlobalSyncWatcher() override;

    // From the root's player-active value.
    void setPlayerActive(bool active);
    void setRouter(std::shared_ptr<Router> router);

    bool isWatching() const { return m_watching; }
    bool isPolling() const { return m_pollTimer.isActive(); }
    bool isHeartbeatRunning() const { return m_heartbeat.isActive(); }
    bool wasSyncing() const { return m_wasSyncing; }
    const QString& currentPath() const { return m_currentPath; }

private:
    void locationChanged();
    void build();
    void stopWatching();
    void reloadSources();
    void afterFrame(std::function<void()> work);
    void handleCompletion();

    ProviderContainer& m_container;
    std::shared_ptr<Router> m_router;
    QMetaObject::Connection m_routerConnection;
    bool m_playerActive = false;
    QString m_currentPath;
    bool m_wasSyncing = false;
    bool m_watching = false;
    bool m_building = false;
    TimerHandle m_pollTimer;
    TimerHandle m_heartbeat;
    std::optional<qint64> m_lastCompletionMs;
    ProviderSubscription m_sources;
    ProviderSubscription m_profile;
};

}  // namespace tavix
