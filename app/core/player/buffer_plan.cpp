/*
 * Maps a stored buffer level to a plan in seconds, and a plan to the cache properties handed to
 * the engine. Growing returns a new plan and leaves the old one as it was.
 */
#include "core/player/buffer_plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tavix {

namespace {
constexpr std::array kFixedLevels{
    std::pair{QLatin1StringView("low"), 15},    std::pair{QLatin1StringView("medium"), 30},
    std::pair{QLatin1StringView("high"), 60},   std::pair{QLatin1StringView("max"), 120},
    std::pair{QLatin1StringView("ultra"), 240},
};
constexpr int kLiveStartSeconds = 15;
constexpr int kOnDemandStartSeconds = 30;
}  // namespace

PropertyList BufferPlan::engineProps() const {
    const int seconds = currentSeconds;
    // 8 MiB per second within 16 to 4096: 15 s gives 120, 1 s gives the floor of 16.
    const long long maxBytes = std::max(16LL, std::min(8LL * seconds, 4096LL));
    const long long backBytes = std::max(4L, std::lround(seconds / 2.0));
    return PropertyList{
        {QStringLiteral("cache"), QStringLiteral("yes")},
        {QStringLiteral("cache-secs"), QString::number(seconds)},
        {QStringLiteral("demuxer-readahead-secs"), QString::number(seconds)},
        {QStringLiteral("demuxer-max-bytes"), QStringLiteral("%1MiB").arg(maxBytes)},
        {QStringLiteral("demuxer-max-back-bytes"), QStringLiteral("%1MiB").arg(backBytes)},
    };
}

BufferPlan BufferPlan::grown() const {
    // From 15 s the steps are 45, 75, 105, then 120, where the cap cuts the last. The inner max
    // keeps clamp's bounds in order for a negative cap.
    return {adaptive, std::clamp(currentSeconds + kGrowthStepSeconds, 0, std::max(0, capSeconds)),
            capSeconds};
}

BufferPlan resolveBufferPlan(const std::optional<QString>& level, bool live) {
    if (level) {
        // The match is case-sensitive, so "High" falls through to the adaptive plan.
        for (const auto& [name, seconds] : kFixedLevels) {
            if (*level == name)
                return BufferPlan::fixed(seconds);
        }
    }
    return {true, live ? kLiveStartSeconds : kOnDemandStartSeconds, BufferPlan::kAdaptiveCapSeconds};
}

}  // namespace tavix
