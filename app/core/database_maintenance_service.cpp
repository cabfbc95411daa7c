#include "core/database_maintenance_service.h"

#include "core/async/spawn.h"
#include "core/logging/console_log.h"
#include "data/local/app_database.h"
#include "data/local/local_account_repository.h"

namespace tavix {

DbMaintenanceService::DbMaintenanceService(AppDatabase& database, LocalAccountRepository& accounts,
                                           std::shared_ptr<Clock> clock)
    : m_database(database), m_accounts(accounts), m_clock(std::move(clock)) {}

DbMaintenanceService::~DbMaintenanceService() = default;

void DbMaintenanceService::scheduleIfDue() {
    if (m_timer.isActive() || *m_running)
        return;
    m_timer = m_clock->singleShot(kInitialDelay, [this] {
        m_timer = TimerHandle();
        spawn(runCheck(), QStringLiteral("weekly database maintenance"));
    });
}

void DbMaintenanceService::stop() {
    m_timer.cancel();
    m_timer = TimerHandle();
}

QCoro::Task<void> DbMaintenanceService::runCheck() {
    if (*m_running)
        co_return;
    const std::shared_ptr<bool> running = m_running;
    *running = true;
    try {
        auto lastTask = m_accounts.getLastVacuumAt();
        const std::optional<QDateTime> last = co_await lastTask;
        const qint64 now = m_clock->nowSeconds();
        if (!last || now - last->toSecsSinceEpoch() >= kInterval.count()) {
            auto vacuum = m_database.vacuum();
            co_await vacuum;
            auto incremental = m_database.incrementalVacuum();
            co_await incremental;
            auto mark = m_accounts.markVacuumComplete();
            co_await mark;
            diag("db_maintenance") << "VACUUM + incremental_vacuum complete";
        }
    } catch (const std::exception& error) {
        diag("db_maintenance") << (QStringLiteral("VACUUM failed (will retry next start): ") +
                                   QString::fromUtf8(error.what()));
    }
    *running = false;
}

}  // namespace tavix
