#pragma once

#include <QString>
#include <optional>

namespace tavix {

// A snapshot of libmpv's decoding and video-format properties for the
// statistics overlay; every field is absent when the engine cannot report it.
struct PlaybackDiagnostics {
    std::optional<QString> hwdecCurrent;         // "hwdec-current"
    std::optional<double> estimatedFps;          // "estimated-vf-fps"
    std::optional<qint64> droppedFrames;         // "frame-drop-count"
    std::optional<qint64> decoderDroppedFrames;  // "decoder-frame-drop-count"
    std::optional<QString> videoCodec;           // "video-codec"
    std::optional<qint64> width;                 // "video-params/w"
    std::optional<qint64> height;                // "video-params/h"
    std::optional<double> demuxerCacheDuration;  // "demuxer-cache-duration", seconds
    std::optional<QString> colorMatrix;          // "video-params/colormatrix"
    std::optional<QString> primaries;            // "video-params/primaries"
    std::optional<QString> transfer;             // "video-params/gamma"
    std::optional<QString> colorLevels;          // "video-params/colorlevels"

    // BT.2020 primaries, or a PQ or HLG transfer.
    bool isHdr() const;

    bool operator==(const PlaybackDiagnostics&) const = default;
};

}  // namespace tavix
