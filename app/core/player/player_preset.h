#pragma once

#include <QString>
#include <optional>

namespace tavix {

enum class DeviceType { Tv, Desktop, Tablet, Mobile };

// Lower is better.
enum class QualityLevel { High, Medium, Low };

// One row of demuxer and cache settings, every value as the text written to mpv.
struct PlayerPreset {
    QString demuxerMaxBytes;                     // "demuxer-max-bytes"
    QString demuxerMaxBackBytes;                 // "demuxer-max-back-bytes"
    QString demuxerReadaheadSecs;                // "demuxer-readahead-secs"
    QString cacheSecs;                           // "cache-secs"
    QString cachePauseWait;                      // "cache-pause-wait"
    bool cachePause = true;                      // "cache-pause": "yes" or "no"
    std::optional<QString> lavfAnalyzeDuration;  // "demuxer-lavf-analyzeduration"
    std::optional<QString> lavfProbeSize;        // "demuxer-lavf-probesize"

    bool operator==(const PlayerPreset&) const = default;
};

}  // namespace tavix
