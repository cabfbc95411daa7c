#include "base/async/async_mutex.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>

namespace tavix {

namespace {
// Resumes from the event loop of the current thread, never inside the caller.
void resumeLater(std::coroutine_handle<> waiter) {
    QMetaObject::invokeMethod(
        QAbstractEventDispatcher::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}
}  // namespace

void AsyncMutex::Gate::complete() {
    if (m_done)
        return;
    m_done = true;
    for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
        resumeLater(waiter);
}

void AsyncMutex::Gate::whenDone(std::coroutine_handle<> waiter) {
    if (m_done)
        resumeLater(waiter);
    else
        m_waiters.push_back(waiter);
}

AsyncMutex::AsyncMutex() : m_tail(std::make_shared<Gate>()) {
    m_tail->complete();
}

QCoro::Task<AsyncMutex::Release> AsyncMutex::acquire() {
    std::shared_ptr<Gate> previous = m_tail;
    auto mine = std::make_shared<Gate>();
    m_tail = mine;
    // A named awaiter: GCC 12 destroys temporaries of a co_await expression twice.
    GateAwaiter turn{std::move(previous)};
    co_await turn;
    co_return [mine] { mine->complete(); };
}

bool AsyncMutex::isLocked() const {
    return !m_tail->isDone();
}

}  // namespace tavix
