/*
 * Compacts the local database when the last recorded vacuum is a week old or unknown.
 * scheduleIfDue() arms a timer, its callback spawns runCheck(), and the static check() does the
 * work on the shared state. The database and the repository are plain pointers there, so check()
 * tests serviceAlive after an await before it uses them again. The flags are plain bools: the
 * service and its checks must run on one thread.
 */
#include "core/database_maintenance_service.h"

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/memory/freed_heap.h"
#include "data/local/app_database.h"
#include "data/local/local_account_repository.h"

namespace tavix {

DbMaintenanceService::DbMaintenanceService(AppDatabase& database, LocalAccountRepository& accounts,
                                           std::shared_ptr<Clock> clock)
    : m_shared(std::make_shared<Shared>(Shared{&database, &accounts, std::move(clock)})) {}

DbMaintenanceService::~DbMaintenanceService() {
    m_shared->serviceAlive = false;
}

void DbMaintenanceService::scheduleIfDue() {
    if (m_timer.isActive() || m_shared->running)
        return;
    // The handle cancels the timer when the service goes, so `this` is valid
    // whenever the callback runs.
    m_timer = m_shared->clock->singleShot(kInitialDelay, [this] {
        // Emptied first, so isScheduled() turns false; from here on the running flag keeps
        // scheduleIfDue() from arming a second check.
        m_timer = TimerHandle();
        spawn(runCheck(), QStringLiteral("weekly database maintenance"));
    });
}

void DbMaintenanceService::stop() {
    m_timer.cancel();
    m_timer = TimerHandle();
}

QCoro::Task<void> DbMaintenanceService::runCheck() {
    // Only the shared state goes into the coroutine, never `this`.
    return check(m_shared);
}

QCoro::Task<void> DbMaintenanceService::check(std::shared_ptr<Shared> shared) {
    if (shared->running)
        co_return;
    // No co_await stands between the test and this line, so two checks cannot both get past it.
    shared->running = true;
    try {
        auto lastTask = shared->accounts->getLastVacuumAt();
        const std::optional<QDateTime> last = co_await lastTask;
        const qint64 now = shared->clock->nowSeconds();
        // At exactly 604800 seconds the vacuum runs, at 604799 it does not.
        if (shared->serviceAlive && (!last || now - last->toSecsSinceEpoch() >= kInterval.count())) {
            auto vacuum = shared->database->vacuum();
            co_await vacuum;
            if (shared->serviceAlive) {
                auto incremental = shared->database->incrementalVacuum();
                co_await incremental;
            }
            if (shared->serviceAlive) {
                // Recorded only after both steps have succeeded: an exception skips this, the old
                // time stays, and a later check finds the vacuum still due.
                auto mark = shared->accounts->markVacuumComplete();
                co_await mark;
                diag("db_maintenance") << "VACUUM + incremental_vacuum complete";
            }
            // The rebuild went through every page of the file; what its
            // caches freed goes back to the system.
            releaseFreedHeapInBackground();
        }
    } catch (const std::exception& error) {
        diag("db_maintenance") << (QStringLiteral("VACUUM failed (will retry next start): ") +
                                   redactSecrets(QString::fromUtf8(error.what())));
    }
    // Reached after a vacuum, a skipped one and a caught failure alike; left set, the flag would
    // block every later check.
    shared->running = false;
}

}  // namespace tavix
