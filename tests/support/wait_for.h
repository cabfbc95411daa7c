/*
 * Blocks a test on a coroutine while the event loop runs. The task is wrapped so that its
 * exception is stored in an Outcome and returned like a value, then thrown again once the loop has
 * ended.
 */
#pragma once

#include <exception>
#include <optional>
#include <type_traits>

#include <qcoro/qcorotask.h>

namespace tavix::test {

namespace detail {
template <typename T>
struct Outcome {
    // A void task stores true here, since an optional cannot hold void.
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task) {
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome.value.emplace(true);
        } else {
            outcome.value.emplace(co_await task);
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}
}  // namespace detail

// Like QCoro::waitFor, but a task that throws rethrows here instead of
// leaving the nested event loop running forever.
template <typename T>
T waitFor(QCoro::Task<T>&& task) {
    auto outcome = QCoro::waitFor(detail::capture(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

template <typename T>
T waitFor(QCoro::Task<T>& task) {
    // Moves from the caller's variable, so the task is spent afterwards.
    return tavix::test::waitFor<T>(std::move(task));
}

}  // namespace tavix::test
