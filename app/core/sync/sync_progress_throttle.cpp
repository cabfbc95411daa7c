/*
 * Paces progress events with one time window shared by all sources: push() opens it or queues
 * behind it, and when its timer fires the window either closes or restarts and the queue is
 * flushed.
 */
#include "core/sync/sync_progress_throttle.h"

namespace tavix {

SyncProgressThrottle::SyncProgressThrottle(std::shared_ptr<Clock> clock, std::chrono::milliseconds interval,
                                           QObject* parent)
    : QObject(parent), m_clock(std::move(clock)), m_interval(interval) {}

void SyncProgressThrottle::push(const SyncProgressEvent& event) {
    if (!m_windowOpen) {
        m_windowOpen = true;
        m_window = m_clock->singleShot(m_interval, [this] { windowEnded(); });
        m_latest = event;
        Q_EMIT progress(event);
        return;
    }
    // A source keeps the place of its first held-back event while newer ones replace the content:
    // A1, B1, A2 go out as A2, B1.
    if (!m_pending.contains(event.sourceId))
        m_order << event.sourceId;
    m_pending.insert(event.sourceId, event);
}

void SyncProgressThrottle::flush() {
    // Both containers are emptied before the first emit, so a listener that calls push() doesn't
    // alter the list being walked.
    const QStringList order = std::exchange(m_order, {});
    const auto pending = std::exchange(m_pending, {});
    for (const QString& source : order) {
        m_latest = pending.value(source);
        Q_EMIT progress(*m_latest);
    }
}

void SyncProgressThrottle::windowEnded() {
    m_windowOpen = false;
    if (m_order.isEmpty())
        return;
    // Something was held back: send it and keep the pace for what follows.
    m_windowOpen = true;
    m_window = m_clock->singleShot(m_interval, [this] { windowEnded(); });
    flush();
}

}  // namespace tavix
