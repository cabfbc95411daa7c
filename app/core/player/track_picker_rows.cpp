/*
 * Builds the rows of the speed, audio and subtitle pickers. For tracks, the id to mark is settled
 * first and the rows are then made by comparing each track with it, so a mark naming no listed
 * track leaves the list unmarked.
 */
#include "core/player/track_picker_rows.h"

namespace tavix {

QVariantMap TrackPickerRow::toMap() const {
    return {
        {QStringLiteral("label"), label}, {QStringLiteral("id"), id}, {QStringLiteral("selected"), selected}};
}

namespace {

// Absent when no row is marked, for instance when the active track is not in the list.
std::optional<QString> markedIn(const QList<TrackPickerRow>& rows) {
    for (const TrackPickerRow& row : rows) {
        if (row.selected)
            return row.id;
    }
    return std::nullopt;
}

// "auto" and "no" are choices rather than tracks, so they get no row from the track lists and
// cannot be the default.
bool isRealTrack(const QString& id) {
    return id != track_id::kAuto && id != track_id::kNo;
}

// Takes the title, then the language, then the id; an empty text counts as missing.
template <typename Track>
QString labelOf(const Track& track) {
    if (track.title && !track.title->isEmpty())
        return *track.title;
    if (track.language && !track.language->isEmpty())
        return *track.language;
    return track.id;
}

// The id of the first track flagged default among the real ones.
template <typename Track>
std::optional<QString> firstDefault(const QList<Track>& tracks) {
    for (const Track& track : tracks) {
        if (isRealTrack(track.id) && track.isDefault)
            return track.id;
    }
    return std::nullopt;
}

template <typename Track>
void appendRows(QList<TrackPickerRow>& rows, const QList<Track>& tracks,
                const std::optional<QString>& marked) {
    for (const Track& track : tracks) {
        if (isRealTrack(track.id))
            rows.append({labelOf(track), track.id, marked && *marked == track.id});
    }
}

}  // namespace

std::optional<QString> AudioSubtitleRows::markedAudio() const {
    return markedIn(audio);
}

std::optional<QString> AudioSubtitleRows::markedSubtitle() const {
    return markedIn(subtitles);
}

namespace track_picker {

const QList<double>& speeds() {
    static const QList<double> list{0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
    return list;
}

QString speedText(double speed) {
    // Whole speeds come out without a point, so 2 becomes "2" and then "2.0x".
    QString text = QString::number(speed, 'g', 6);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text + QLatin1Char('x');
}

QList<TrackPickerRow> speedRows(double rate) {
    QList<TrackPickerRow> rows;
    for (const double speed : speeds()) {
        const QString label = speed == 1.0 ? QStringLiteral("Normal") : speedText(speed);
        QString id = QString::number(speed, 'g', 6);
        if (!id.contains(QLatin1Char('.')))
            id += QStringLiteral(".0");
        // An exact comparison works because the listed speeds are multiples of 0.25, which a
        // double holds exactly. A rate of 1.1 marks no row.
        rows.append({label, id, speed == rate});
    }
    return rows;
}

AudioSubtitleRows audioSubtitleRows(const QList<UnifiedAudioTrack>& audio,
                                    const QList<UnifiedSubtitleTrack>& subtitles,
                                    const std::optional<UnifiedActiveTrack>& active,
                                    const QString& offLabel) {
    // An active audio id of "no" is kept as the mark but matches no row, since the audio list has
    // no off row.
    std::optional<QString> audioMark;
    if (!active || active->audio.id == track_id::kAuto)
        audioMark = firstDefault(audio);
    else
        audioMark = active->audio.id;

    std::optional<QString> subtitleMark;
    // Unlike audio, an unreported active track marks the off row. With "auto" and no track flagged
    // default, the mark stays absent and neither the off row nor a track is selected.
    if (!active || active->subtitle.id == track_id::kNo)
        subtitleMark = track_id::kNo;
    else if (active->subtitle.id == track_id::kAuto)
        subtitleMark = firstDefault(subtitles);
    else
        subtitleMark = active->subtitle.id;

    AudioSubtitleRows rows;
    appendRows(rows.audio, audio, audioMark);
    rows.subtitles.append({offLabel, track_id::kNo, subtitleMark == track_id::kNo});
    appendRows(rows.subtitles, subtitles, subtitleMark);
    return rows;
}

}  // namespace track_picker
}  // namespace tavix
