/*
 * Measures the milliseconds from construction to now, or to the first stop().
 */
#include "core/sync/sync_stopwatch.h"

namespace tavix {

SyncStopwatch::SyncStopwatch(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock)), m_startMs(m_clock->nowMs()) {}

std::chrono::milliseconds SyncStopwatch::elapsed() const {
    return std::chrono::milliseconds(m_stoppedMs.value_or(m_clock->nowMs()) - m_startMs);
}

void SyncStopwatch::stop() {
    // A repeated stop() changes nothing: started at 1000, stopped at 1500 and 1900, elapsed()
    // stays 500.
    if (!m_stoppedMs)
        m_stoppedMs = m_clock->nowMs();
}

}  // namespace tavix
