/*
 * Counts buffering starts in a sliding time window and asks for growth when enough fall together.
 */
#include "core/player/adaptive_buffer_monitor.h"

#include "base/time/clock.h"

namespace tavix {

AdaptiveBufferMonitor::AdaptiveBufferMonitor(const Clock& clock, std::function<void()> onGrow)
    : m_clock(clock), m_onGrow(std::move(onGrow)) {}

void AdaptiveBufferMonitor::onBufferingStart() {
    const qint64 now = m_clock.nowMs();
    if (m_lastGrowthMs && now - *m_lastGrowthMs < kQuietAfterGrowthMs)
        return;
    m_starts.append(now);
    // Starts exactly 60,000 ms apart still count together; at 60,001 ms the older one is dropped.
    m_starts.removeIf([now](qint64 start) { return now - start > kWindowMs; });
    if (m_starts.size() < kStallsToGrow)
        return;
    // The state is updated before the callback, so a buffering start it triggers already falls in
    // the quiet period.
    m_starts.clear();
    m_lastGrowthMs = now;
    if (m_onGrow)
        m_onGrow();
}

void AdaptiveBufferMonitor::reset() {
    m_starts.clear();
    m_lastGrowthMs.reset();
}

}  // namespace tavix
