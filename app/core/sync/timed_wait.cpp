/*
 * Builds the timeout error's text and hands a suspended coroutine back to the application's event
 * loop.
 */
#include "core/sync/timed_wait.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavix {

TimedOutError::TimedOutError(const QString& what)
    : std::runtime_error((what + QStringLiteral(" timed out")).toStdString()) {}

namespace detail {

void resumeLater(std::coroutine_handle<> waiter) {
    // Queued, so settle() returns before the waiter runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

}  // namespace detail

}  // namespace tavix
