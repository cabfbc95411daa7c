#pragma once

#include <QList>
#include <functional>
#include <optional>

namespace tavix {

class Clock;

// Asks for a larger buffer when playback keeps stalling: two buffering starts
// within 60 s call the growth callback, and for 15 s after a growth no
// buffering start counts (nor is it remembered).
class AdaptiveBufferMonitor {
public:
    static constexpr qint64 kWindowMs = 60'000;
    static constexpr qint64 kQuietAfterGrowthMs = 15'000;
    static constexpr int kStallsToGrow = 2;

    // `clock` must outlive the monitor.
    AdaptiveBufferMonitor(const Clock& clock, std::function<void()> onGrow);

    // The engine's buffering flag turned on.
    void onBufferingStart();
    void reset();

    // Buffering starts still counted, oldest first (ms since the epoch).
    const QList<qint64>& recentStarts() const { return m_starts; }

private:
    const Clock& m_clock;
    std::function<void()> m_onGrow;
    QList<qint64> m_starts;
    std::optional<qint64> m_lastGrowthMs;
};

}  // namespace tavix
