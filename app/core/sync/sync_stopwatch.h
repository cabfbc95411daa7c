#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "base/time/clock.h"

namespace tavix {

// Time since a sync started, on the engine's clock; stop() freezes it.
class SyncStopwatch {
public:
    explicit SyncStopwatch(std::shared_ptr<Clock> clock);
    std::chrono::milliseconds elapsed() const;
    void stop();

private:
    std::shared_ptr<Clock> m_clock;
    qint64 m_startMs;
    std::optional<qint64> m_stoppedMs;
};

}  // namespace tavix
