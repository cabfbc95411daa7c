#pragma once

#include <coroutine>
#include <deque>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

// A first-in-first-out counting semaphore for coroutines on one event loop.
// A released permit passes straight to the oldest waiter.
class FifoSemaphore {
public:
    explicit FifoSemaphore(int permits);
    FifoSemaphore(const FifoSemaphore&) = delete;
    FifoSemaphore& operator=(const FifoSemaphore&) = delete;

    // Completes at once while permits are free, else in arrival order.
    QCoro::Task<void> acquire();
    void release();

    int limit() const { return m_limit; }
    int inUse() const { return m_inUse; }
    int waiting() const { return int(m_waiters.size()); }

private:
    struct Waiter {
        bool granted = false;
        std::coroutine_handle<> handle;
    };
    struct WaiterAwaiter {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return waiter->granted; }
        void await_suspend(std::coroutine_handle<> handle) { waiter->handle = handle; }
        void await_resume() const noexcept {}
    };

    int m_limit;
    int m_inUse = 0;
    std::deque<std::shared_ptr<Waiter>> m_waiters;
};

}  // namespace tavix
