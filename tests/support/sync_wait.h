#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix::test {

// Runs the event loop until `task` is done and returns its value or rethrows
// its exception. (QCoro::waitFor of QCoro 0.8 never returns when the task
// throws.)
template <typename T>
T sync(QCoro::Task<T>& task) {
    bool done = false;
    std::exception_ptr error;
    std::optional<T> value;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            T result = co_await task;
            value.emplace(std::move(result));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void sync(QCoro::Task<void>& task) {
    bool done = false;
    std::exception_ptr error;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto running = runner();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (error)
        std::rethrow_exception(error);
}

template <typename T>
T sync(QCoro::Task<T>&& task) {
    return sync(task);
}

}  // namespace tavix::test
