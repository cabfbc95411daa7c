#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/state/provider_container.h"
#include "base/time/clock.h"
#include "providers/shell/foreground_steps.h"

namespace tavix {

class DbMaintenanceService;
class Router;

// The app-wide state of the root: starts the background work that lives for
// the run (the six-hourly guide refresh, the offline queue's replayer, the
// weekly database maintenance), runs the steps of a return to the
// foreground, and gives the page wrapper its player-active and online values.
//
// Those two values follow the player activity, the connectivity and the
// router's location at every change, so the banners come back as soon as
// playback ends rather than at some later rebuild.
class RootState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool playerActive READ playerActive NOTIFY playerActiveChanged)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
public:
    static constexpr std::chrono::seconds kGuideRefreshInterval{21600};

    // The container and the router outlive the state.
    RootState(ProviderContainer& container, std::shared_ptr<Router> router, QObject* parent = nullptr);
    ~RootState() override;

    // Replaces the foreground steps wired to the container (tests watch them).
    void setForegroundSteps(ForegroundSteps steps) { m_steps = std::move(steps); }

    // Starts the guide timer, the offline queue's replayer and the weekly
    // maintenance, and begins following the values the wrapper shows.
    void start();
    // Cancels the guide timer and the pending maintenance, and stops following.
    void dispose();

    // Only a return to the foreground counts: the active state after some
    // other one (the window becoming active at start is no return).
    void applicationStateChanged(Qt::ApplicationState state);
    void resumed();

    // One pass over the current profile's active sources, one source at a
    // time; a missing profile or source list, or any failure, ends it quietly.
    QCoro::Task<void> refreshGuidesForActiveSources(bool force);

    bool playerActive() const { return m_playerActive; }
    bool online() const { return m_online; }
    // The path of the router's top page, without its query.
    QString location() const;

    bool isGuideTimerActive() const { return m_guideTimer.isActive(); }
    const DbMaintenanceService* maintenance() const { return m_maintenance.get(); }

Q_SIGNALS:
    void playerActiveChanged();
    void onlineChanged();
    void locationChanged();

private:
    void update();
    void connectivityChanged();

    ProviderContainer& m_container;
    std::shared_ptr<Router> m_router;
    ForegroundSteps m_steps;
    bool m_started = false;
    TimerHandle m_guideTimer;
    std::unique_ptr<DbMaintenanceService> m_maintenance;
    ProviderSubscription m_activity;
    ProviderSubscription m_connectivity;
    // Kept only while no player is active, so that the watch-next hook and
    // the boot sync start and neither begins work during playback.
    ProviderSubscription m_watchNextSync;
    ProviderSubscription m_bootSyncTrigger;
    QMetaObject::Connection m_routerConnection;
    bool m_playerActive = false;
    bool m_online = true;
    bool m_wentAway = false;
    bool m_lastConnectivity = true;
    QString m_location;
};

}  // namespace tavix
