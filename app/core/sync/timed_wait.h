#pragma once

#include <QString>
#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"

namespace tavix {

// The wait for some work ran out of time; the work itself goes on.
class TimedOutError : public std::runtime_error {
public:
    explicit TimedOutError(const QString& what);
};

namespace detail {

// Resumes `waiter` from the event loop rather than inside the caller's stack.
void resumeLater(std::coroutine_handle<> waiter);

template <typename T>
struct TimedState {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool settled = false;
    bool timedOut = false;
    std::coroutine_handle<> waiter;
    TimerHandle timer;

    void settle() {
        if (settled)
            return;
        settled = true;
        if (waiter)
            resumeLater(waiter);
    }
};

template <typename T>
QCoro::Task<void> watchTimed(QCoro::Task<T> task, std::shared_ptr<TimedState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            if (!state->settled)
                state->value.emplace(true);
        } else {
            T value = co_await task;
            if (!state->settled)
                state->value.emplace(std::move(value));
        }
    } catch (...) {
        if (!state->settled)
            state->error = std::current_exception();
    }
    state->timer.cancel();
    state->settle();
}

template <typename T>
struct TimedAwaiter {
    std::shared_ptr<TimedState<T>> state;
    bool await_ready() const noexcept { return state->settled; }
    void await_suspend(std::coroutine_handle<> waiter) { state->waiter = waiter; }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Waits for `task` at most `limit` on `clock`: its result or error, or a
// TimedOutError naming `what` when the time passes first. A late result is
// dropped; the task is not cancelled.
template <typename T>
QCoro::Task<T> awaitWithin(QCoro::Task<T> task, Clock& clock, std::chrono::milliseconds limit, QString what) {
    auto state = std::make_shared<detail::TimedState<T>>();
    std::weak_ptr<detail::TimedState<T>> weak = state;
    state->timer = clock.singleShot(limit, [weak] {
        if (auto live = weak.lock(); live && !live->settled) {
            live->timedOut = true;
            live->settle();
        }
    });
    detail::watchTimed<T>(std::move(task), state);
    detail::TimedAwaiter<T> settled{state};
    co_await settled;
    if (state->timedOut)
        throw TimedOutError(what);
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state->value);
}

}  // namespace tavix
