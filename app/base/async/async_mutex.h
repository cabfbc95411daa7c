#pragma once

#include <QObject>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include <qcoro/qcorotask.h>

namespace tavix {

// A first-in-first-out asynchronous lock for coroutines on one event loop.
// Holders run strictly in the order acquire() was called; a waiting task is
// woken from the event loop after the release call has returned, never inside
// it, and the first grant on a free lock is asynchronous too. Not re-entrant:
// a holder that acquires the same lock again waits forever.
class AsyncMutex {
public:
    // Completes its acquirer's hold the first time it is called; later calls
    // do nothing.
    using Release = std::function<void()>;

    AsyncMutex();
    AsyncMutex(const AsyncMutex&) = delete;
    AsyncMutex& operator=(const AsyncMutex&) = delete;

    QCoro::Task<Release> acquire();

    // Runs `body` (a callable returning QCoro::Task<R>) while holding the
    // lock; releases it when the body returns or throws, and passes the
    // result or the same exception on.
    template <typename Body>
    auto protect(Body body) -> std::invoke_result_t<Body> {
        using Result = typename std::invoke_result_t<Body>::value_type;
        Release release = co_await acquire();
        std::exception_ptr error;
        if constexpr (std::is_void_v<Result>) {
            try {
                co_await body();
            } catch (...) {
                error = std::current_exception();
            }
            release();
            if (error)
                std::rethrow_exception(error);
        } else {
            std::optional<Result> result;
            try {
                result.emplace(co_await body());
            } catch (...) {
                error = std::current_exception();
            }
            release();
            if (error)
                std::rethrow_exception(error);
            co_return std::move(*result);
        }
    }

    // True while a holder or waiter exists.
    bool isLocked() const;

private:
    // One-shot completion signal of one acquirer.
    class Gate {
    public:
        void complete();
        bool isDone() const { return m_done; }
        // Resumes `waiter` from the event loop once complete.
        void whenDone(std::coroutine_handle<> waiter);

    private:
        bool m_done = false;
        std::vector<std::coroutine_handle<>> m_waiters;
    };

    struct GateAwaiter {
        std::shared_ptr<Gate> gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { gate->whenDone(waiter); }
        void await_resume() const noexcept {}
    };

    std::shared_ptr<Gate> m_tail;
};

}  // namespace tavix
