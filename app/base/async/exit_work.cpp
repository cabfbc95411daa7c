/*
 * Counts running tasks and lets drain() hold a local event loop until the count reaches zero or
 * the deadline fires.
 */
#include "base/async/exit_work.h"

#include <QEventLoop>

#include "base/async/spawn.h"

namespace tavix {

ExitWork& ExitWork::instance() {
    static ExitWork work;
    return work;
}

void ExitWork::run(QCoro::Task<void> task, const QString& what) {
    ++m_pending;
    // Counted before the task's first step: work that ends at once still
    // passes through the count.
    spawn(track(std::move(task), what), what);
}

QCoro::Task<void> ExitWork::track(QCoro::Task<void> task, QString what) {
    try {
        co_await task;
    } catch (...) {
        reportSpawnFailure(what, std::current_exception());
    }
    // Reached after a failure too, so a task that throws cannot hold drain() to its bound.
    if (--m_pending == 0)
        Q_EMIT idle();
}

bool ExitWork::drain(Clock& clock, Clock::Duration bound) {
    if (m_pending == 0)
        return true;
    QEventLoop loop;
    const QMetaObject::Connection done = connect(this, &ExitWork::idle, &loop, &QEventLoop::quit);
    TimerHandle deadline = clock.singleShot(bound, [&loop] { loop.quit(); });
    loop.exec();
    disconnect(done);
    deadline.cancel();
    // The count decides, not whichever of the two ended the loop.
    return m_pending == 0;
}

}  // namespace tavix
