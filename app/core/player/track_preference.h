#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/player/player_tracks.h"

namespace tavix {

// Two-letter code where the engine reports a three-letter one ("fre" -> "fr");
// "en-US" and "en_us" give "en"; empty, "und", "undetermined" and "mul" give none.
std::optional<QString> normalizeLanguage(const std::optional<QString>& code);

// The words of a track title, lower-cased and without accents, with "5.1"
// kept as one word; stop words, one-letter words and repeats dropped.
QStringList tokenizeTitle(const std::optional<QString>& title);

// Whether the words name a forced-subtitles track.
bool hasForcedToken(const QStringList& tokens);

// What a user's audio or subtitle choice means for the next stream: not the
// track id, which is the engine's own, but the track's language and the words
// of its title, scored against the tracks the next stream reports.
struct TrackPreference {
    std::optional<QString> language;
    std::optional<QString> title;
    QStringList titleTokens;
    // Carried through storage; nothing sets or scores them.
    std::optional<qint64> channelCount;
    std::optional<QString> codec;
    bool disabled = false;
    bool forced = false;

    bool operator==(const TrackPreference&) const = default;

    static TrackPreference fromAudioTrack(const UnifiedAudioTrack& track);
    static TrackPreference fromSubtitleTrack(const UnifiedSubtitleTrack& track);
    // The subtitle "Off" choice.
    static TrackPreference off();

    QJsonObject toJson() const;
    // Keys in the stored order, each only when it carries something; the
    // "Off" choice is {"disabled":true}.
    QString toJsonString() const;
    static TrackPreference fromJson(const QJsonObject& json);
    // None for absent or empty text, text that is not JSON, and JSON that is
    // not an object.
    static std::optional<TrackPreference> fromJsonString(const std::optional<QString>& text);

    // Above 0 means wanted; -1 excludes the track.
    int scoreAudio(const UnifiedAudioTrack& track) const;
    int scoreSubtitle(const UnifiedSubtitleTrack& track) const;

    // The first track with the highest score above 0; "auto" and "no" never count.
    std::optional<UnifiedAudioTrack> findBestAudio(const QList<UnifiedAudioTrack>& tracks) const;
    std::optional<UnifiedSubtitleTrack> findBestSubtitle(const QList<UnifiedSubtitleTrack>& tracks) const;
};

}  // namespace tavix
