#pragma once

#include <QDateTime>
#include <functional>
#include <optional>

#include "core/player/player_preset.h"

namespace tavix {

class Clock;

// Holds the quality level of the engine presets in use. Nothing evaluates
// playback against its counters yet, so neither callback is ever called and the
// level only changes through reset() and syncToLevel().
class AdaptiveVideoMonitor {
public:
    using LevelCallback = std::function<void(QualityLevel)>;

    // `clock` must outlive the monitor.
    AdaptiveVideoMonitor(const Clock& clock, LevelCallback onDowngrade, LevelCallback onUpgrade);

    void reset(QualityLevel level);
    // As reset(), with both time stamps set to now.
    void syncToLevel(QualityLevel level);

    QualityLevel currentLevel() const { return m_current; }
    std::optional<QualityLevel> pendingLevel() const { return m_pending; }
    int degradeCount() const { return m_degradeCount; }
    int stableCount() const { return m_stableCount; }
    std::optional<QDateTime> lastChange() const { return m_lastChange; }
    std::optional<QDateTime> lastCheck() const { return m_lastCheck; }

private:
    const Clock& m_clock;
    LevelCallback m_onDowngrade;
    LevelCallback m_onUpgrade;
    QualityLevel m_current = QualityLevel::High;
    std::optional<QualityLevel> m_pending;
    int m_degradeCount = 0;
    int m_stableCount = 0;
    std::optional<QDateTime> m_lastChange;
    std::optional<QDateTime> m_lastCheck;
};

}  // namespace tavix
