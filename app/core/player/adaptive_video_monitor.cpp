/*
 * Puts the monitor at a given level with its counts and pending change cleared; reset() also
 * forgets the times, while syncToLevel() restarts them from now.
 */
#include "core/player/adaptive_video_monitor.h"

#include "base/time/clock.h"

namespace tavix {

AdaptiveVideoMonitor::AdaptiveVideoMonitor(const Clock& clock, LevelCallback onDowngrade,
                                           LevelCallback onUpgrade)
    : m_clock(clock), m_onDowngrade(std::move(onDowngrade)), m_onUpgrade(std::move(onUpgrade)) {}

void AdaptiveVideoMonitor::reset(QualityLevel level) {
    m_current = level;
    m_pending.reset();
    m_degradeCount = 0;
    m_stableCount = 0;
    m_lastChange.reset();
    m_lastCheck.reset();
}

void AdaptiveVideoMonitor::syncToLevel(QualityLevel level) {
    reset(level);
    // Must follow reset(), which clears both times; one reading keeps them equal.
    const QDateTime now = m_clock.now();
    m_lastChange = now;
    m_lastCheck = now;
}

}  // namespace tavix
