/*
 * Awaits a migration supplied from outside and publishes how it stands. A failure of the migration
 * becomes a state, not an exception for the caller, and the running flag holds off further runs
 * and resets until the final state is set.
 */
#include "core/lifecycle/bootstrap_state_notifier.h"

#include <QPointer>

#include "base/logging/console_log.h"
#include "core/sync/sync_error_format.h"

namespace tavix {

BootstrapStateNotifier::BootstrapStateNotifier(Migration migration, QObject* parent)
    : StateNotifier<BootstrapState>(BootstrapState::idle(), parent), m_migration(std::move(migration)) {}

QCoro::Task<void> BootstrapStateNotifier::run() {
    if (m_running || state().kind() == BootstrapState::Kind::InProgress)
        co_return;
    m_running = true;
    setState(BootstrapState::inProgress());
    // The notifier may be destroyed during the wait, so this pointer is tested before any member
    // is touched again.
    QPointer<BootstrapStateNotifier> self(this);
    std::exception_ptr failure;
    try {
        auto migrating = m_migration();
        co_await migrating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    try {
        if (failure) {
            QString what = QStringLiteral("unknown error");
            try {
                // Rethrown only to read its text for the log; a type outside std::exception keeps
                // "unknown error".
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                what = QString::fromUtf8(error.what());
            } catch (...) {
            }
            diag("bootstrap") << "V3 migration failed:" << what;
            setState(BootstrapState::errored(formatSyncErrorMessage(failure, QStringLiteral("en"))));
        } else {
            setState(BootstrapState::done());
        }
    } catch (...) {
        // Without this, a throw while publishing would leave later runs and resets ignored.
        m_running = false;
        throw;
    }
    m_running = false;
}

void BootstrapStateNotifier::reset() {
    if (m_running)
        return;
    setState(BootstrapState::idle());
}

}  // namespace tavix
