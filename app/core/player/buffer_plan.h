#pragma once

#include <QString>
#include <optional>

#include "core/player/property_list.h"

namespace tavix {

// How many seconds the engine buffers: fixed, or adaptive (growing by 30 s
// steps up to the cap when playback keeps stalling).
class BufferPlan {
public:
    static constexpr int kAdaptiveCapSeconds = 120;
    static constexpr int kGrowthStepSeconds = 30;

    bool adaptive = false;
    int currentSeconds = 0;
    int capSeconds = 0;

    bool operator==(const BufferPlan&) const = default;

    static BufferPlan fixed(int seconds) { return {false, seconds, seconds}; }

    // "cache", "cache-secs", "demuxer-readahead-secs", "demuxer-max-bytes",
    // "demuxer-max-back-bytes" for the current length, in that order.
    PropertyList engineProps() const;
    // The next larger plan: 30 s more, within 0..cap.
    BufferPlan grown() const;
    bool canGrow() const { return adaptive && currentSeconds < capSeconds; }
};

// The plan for the stored buffer level ("buffer_level"; absent when unset):
// "low" 15 s, "medium" 30 s, "high" 60 s, "max" 120 s, "ultra" 240 s as fixed
// plans; anything else an adaptive plan from 15 s (live) or 30 s, capped at 120 s.
BufferPlan resolveBufferPlan(const std::optional<QString>& level, bool live);

}  // namespace tavix
