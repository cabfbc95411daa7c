#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/player/player_tracks.h"

namespace tavix {

// One row of a player picker: what it shows, what it stands for (a track id,
// "no" for the subtitles-off row, or a speed written as text) and whether it
// is marked when the picker opens.
struct TrackPickerRow {
    QString label;
    QString id;
    bool selected = false;

    bool operator==(const TrackPickerRow&) const = default;
    QVariantMap toMap() const;
};

// The rows of the audio and subtitle picker, computed once when it opens.
struct AudioSubtitleRows {
    QList<TrackPickerRow> audio;
    // The off row ("no") first, then the engine's subtitle tracks.
    QList<TrackPickerRow> subtitles;

    std::optional<QString> markedAudio() const;
    std::optional<QString> markedSubtitle() const;
};

namespace track_picker {

// 0.5, 0.75, 1.0, 1.25, 1.5, 2.0.
const QList<double>& speeds();
// The speed in its shortest decimal form with at least one decimal and "x"
// ("0.75x", "2.0x").
QString speedText(double speed);
// One row per speed; 1.0 reads "Normal". Marked: the row equal to `rate`.
QList<TrackPickerRow> speedRows(double rate);

// `active` is none until the engine reported its active tracks. The audio
// mark falls on the active track, or with none or "auto" on the first track
// flagged default; the subtitle mark on the active track, the off row with
// none or "no", or with "auto" on the first default track.
AudioSubtitleRows audioSubtitleRows(const QList<UnifiedAudioTrack>& audio,
                                    const QList<UnifiedSubtitleTrack>& subtitles,
                                    const std::optional<UnifiedActiveTrack>& active, const QString& offLabel);

}  // namespace track_picker
}  // namespace tavix
