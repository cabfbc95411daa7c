#include "core/sync/fifo_semaphore.h"

#include "core/sync/timed_wait.h"

namespace tavix {

FifoSemaphore::FifoSemaphore(int permits) : m_limit(permits) {}

QCoro::Task<void> FifoSemaphore::acquire() {
    if (m_inUse < m_limit) {
        ++m_inUse;
        co_return;
    }
    auto waiter = std::make_shared<Waiter>();
    m_waiters.push_back(waiter);
    WaiterAwaiter granted{waiter};
    co_await granted;
}

void FifoSemaphore::release() {
    if (!m_waiters.empty()) {
        auto next = m_waiters.front();
        m_waiters.pop_front();
        next->granted = true;
        // The permit passes on; the waiter resumes from the event loop, not
        // inside the releasing sync's stack.
        if (next->handle)
            detail::resumeLater(next->handle);
        return;
    }
    if (m_inUse > 0)
        --m_inUse;
}

}  // namespace tavix
