#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

#include "base/state/state_notifier.h"
#include "core/lifecycle/bootstrap_state.h"

namespace tavix {

// Runs the one-time local migration and publishes its progress. One run at a
// time: a request while it runs is dropped, not queued.
class BootstrapStateNotifier : public StateNotifier<BootstrapState> {
    Q_OBJECT
public:
    // The migration; true when it did something.
    using Migration = std::function<QCoro::Task<bool>()>;

    explicit BootstrapStateNotifier(Migration migration, QObject* parent = nullptr);

    bool isRunning() const { return m_running; }

    // In progress, then done, or errored with one English sentence.
    QCoro::Task<void> run();
    // Back to idle after a failure (the app shows; the migration runs again
    // at its next trigger). Ignored while running.
    void reset();

private:
    Migration m_migration;
    bool m_running = false;
};

}  // namespace tavix
