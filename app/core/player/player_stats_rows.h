#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/player/playback_diagnostics.h"
#include "core/player/player_tracks.h"

namespace tavix {

// What one refresh of the player's statistics panel read.
struct PlayerStatsInput {
    std::optional<QString> sourceName;
    std::optional<QString> qualityLabel;
    PlaybackDiagnostics diagnostics;
    // From the media-info subscription, when the diagnostics lack them.
    std::optional<int> videoWidth;
    std::optional<int> videoHeight;
    UnifiedAudioParams audio;
    // The engine properties "audio-codec-name", "file-format",
    // "video-bitrate" and "audio-bitrate".
    std::optional<QString> audioCodec;
    std::optional<QString> fileFormat;
    std::optional<QString> videoBitrate;
    std::optional<QString> audioBitrate;
    std::optional<QString> deviceLabel;
};

using PlayerStatsRow = std::pair<QString, QString>;

namespace player_stats {

// The panel's rows in their fixed order, each left out when it has nothing
// to show (frames dropped and HDR are always there). Values are shown as
// plain text.
QList<PlayerStatsRow> buildRows(const PlayerStatsInput& input);

// Both bitrates added, in megabits with one decimal ("5.2 Mb/s"); none when
// the sum is not above 0. A missing or unreadable text counts as 0.
std::optional<QString> formatBitrate(const std::optional<QString>& video,
                                     const std::optional<QString>& audio);

// "<device> · <system>", or the system's own name alone when the device has
// no name.
QString deviceLabel(const QString& deviceName, const QString& systemName);

}  // namespace player_stats
}  // namespace tavix
