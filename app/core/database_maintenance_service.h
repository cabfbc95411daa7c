#pragma once

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"

namespace tavix {

class AppDatabase;
class LocalAccountRepository;

// Compacts the catalogue file at most once a week: once per start, some
// seconds after scheduling, it vacuums when the last vacuum is 7 days old or
// unknown, and records the time in the account row.
class DbMaintenanceService {
public:
    static constexpr std::chrono::seconds kInterval{604800};
    static constexpr std::chrono::seconds kInitialDelay{30};

    DbMaintenanceService(AppDatabase& database, LocalAccountRepository& accounts,
                         std::shared_ptr<Clock> clock = systemClock());
    ~DbMaintenanceService();
    DbMaintenanceService(const DbMaintenanceService&) = delete;
    DbMaintenanceService& operator=(const DbMaintenanceService&) = delete;

    // Arms the one-shot check unless one is pending or running.
    void scheduleIfDue();
    // Cancels a pending check; a running one finishes.
    void stop();

    bool isRunning() const { return m_shared->running; }
    bool isScheduled() const { return m_timer.isActive(); }

    // The weekly check itself; a no-op while another one runs. A check still
    // running when the service is destroyed takes no further step: it never
    // touches the service, and leaves the database and the account
    // repository alone once the step it was awaiting has ended.
    QCoro::Task<void> runCheck();

private:
    // What a check needs, shared with every running check so that it can
    // outlive the service.
    struct Shared {
        AppDatabase* database;
        LocalAccountRepository* accounts;
        std::shared_ptr<Clock> clock;
        bool running = false;
        bool serviceAlive = true;
    };
    static QCoro::Task<void> check(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_shared;
    TimerHandle m_timer;
};

}  // namespace tavix
