#pragma once

#include <QString>
#include <exception>

#include <qcoro/qcorotask.h>

namespace tavix {

// Writes the failure of fire-and-forget work to the console.
void reportSpawnFailure(const QString& what, std::exception_ptr error);

namespace detail {
template <typename T>
QCoro::Task<void> runSpawned(QCoro::Task<T> task, QString what) {
    try {
        co_await task;
    } catch (...) {
        reportSpawnFailure(what, std::current_exception());
    }
}
}  // namespace detail

// Runs `task` to its end without an awaiting caller. A QCoro task keeps running
// when its handle is dropped, but an exception it throws would vanish: this
// logs it, tagged with `what`.
template <typename T>
void spawn(QCoro::Task<T>&& task, const QString& what) {
    detail::runSpawned(std::move(task), what);
}

}  // namespace tavix
