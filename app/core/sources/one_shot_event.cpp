/*
 * Records the firing before looking for a waiter, so a later co_await continues without
 * suspending, and queues at most one resume.
 */
#include "core/sources/one_shot_event.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tavix {

void OneShotEvent::fire() {
    if (m_fired)
        return;
    m_fired = true;
    if (!m_waiter)
        return;
    const auto waiter = m_waiter;
    m_waiter = {};
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
}

}  // namespace tavix
