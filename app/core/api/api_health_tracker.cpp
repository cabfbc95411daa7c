/*
 * Keeps the flag and one recovery timer in step: each failure replaces the timer, a success
 * cancels it.
 */
#include "core/api/api_health_tracker.h"

namespace tavix {

ApiHealthTracker::ApiHealthTracker(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock)) {}

void ApiHealthTracker::recordFailure() {
    setDegraded(true);
    m_recovery = m_clock->singleShot(kRecovery, [this] {
        // Cleared before the signal goes out, so a listener that records a failure keeps its new
        // timer.
        m_recovery = TimerHandle();
        setDegraded(false);
    });
}

void ApiHealthTracker::recordSuccess() {
    m_recovery.cancel();
    setDegraded(false);
}

void ApiHealthTracker::setDegraded(bool degraded) {
    if (m_degraded == degraded)
        return;
    m_degraded = degraded;
    Q_EMIT degradedChanged(degraded);
}

}  // namespace tavix
