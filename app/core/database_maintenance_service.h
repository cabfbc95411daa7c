#pragma once

#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/time/clock.h"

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

    bool isRunning() const { return *m_running; }
    bool isScheduled() const { return m_timer.isActive(); }

    // The weekly check itself; a no-op while another one runs.
    QCoro::Task<void> runCheck();

private:
    AppDatabase& m_database;
    LocalAccountRepository& m_accounts;
    std::shared_ptr<Clock> m_clock;
    TimerHandle m_timer;
    // Shared with a running check, which may outlive a stopped service.
    std::shared_ptr<bool> m_running = std::make_shared<bool>(false);
};

}  // namespace tavix
