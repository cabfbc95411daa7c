/*
 * Checks how playback speeds, audio tracks and subtitle tracks turn into picker rows and which row
 * carries the mark. The row builders take plain values and return labels, ids and selection flags
 * in display order. The mark follows the engine's active track; where the engine reports "auto" or
 * nothing, the default flags and the off row decide.
 */
#include <gtest/gtest.h>

#include "core/player/track_picker_rows.h"

namespace tavix::track_picker_test {
namespace {

QStringList labels(const QList<TrackPickerRow>& rows) {
    QStringList list;
    for (const TrackPickerRow& row : rows)
        list << row.label;
    return list;
}

TEST(TrackPickerRows, SpeedRowsAndTheirMark) {
    const QList<TrackPickerRow> rows = track_picker::speedRows(1.0);
    EXPECT_EQ(labels(rows), (QStringList{"0.5x", "0.75x", "Normal", "1.25x", "1.5x", "2.0x"}));
    // Normal speed differs in its label alone; the id stays "1.0", in the same number form as the
    // other ids.
    EXPECT_EQ(rows.at(2), (TrackPickerRow{"Normal", "1.0", true}));
    EXPECT_EQ(rows.at(5).id, QStringLiteral("2.0"));
    struct Case {
        double rate;
        std::optional<QString> marked;
    };
    // A rate that no row offers, such as 1.1, leaves all rows unmarked instead of marking the
    // nearest.
    for (const Case& c : {Case{1.0, "1.0"}, Case{0.75, "0.75"}, Case{2.0, "2.0"}, Case{1.1, std::nullopt}}) {
        std::optional<QString> marked;
        for (const TrackPickerRow& row : track_picker::speedRows(c.rate)) {
            if (row.selected)
                marked = row.id;
        }
        EXPECT_EQ(marked, c.marked) << c.rate;
    }
    EXPECT_EQ(track_picker::speedText(2.0), QStringLiteral("2.0x"));
    EXPECT_EQ(track_picker::speedText(1.25), QStringLiteral("1.25x"));
}

TEST(TrackPickerRows, MarksFollowTheActiveTracks) {
    // The entry "auto" gets no row, and the "no" entry below gives way to the Off row. Labels fall
    // back from title to language to id, which gives Stereo, fr and 3.
    const QList<UnifiedAudioTrack> audio{
        {.id = "auto"},
        {.id = "1", .title = "Stereo", .language = "en"},
        {.id = "2", .language = "fr", .isDefault = true},
        {.id = "3"},
    };
    const QList<UnifiedSubtitleTrack> subtitles{
        {.id = "no"},
        {.id = "1", .language = "en"},
        {.id = "2", .title = "Forced", .isDefault = true},
    };
    const auto active = [](const QString& audioId, const QString& subtitleId) {
        return std::optional<UnifiedActiveTrack>(
            UnifiedActiveTrack{.video = {}, .audio = {.id = audioId}, .subtitle = {.id = subtitleId}});
    };
    struct Case {
        const char* name;
        std::optional<UnifiedActiveTrack> active;
        std::optional<QString> audio;
        std::optional<QString> subtitle;
    };
    // No report and "auto" differ for subtitles: without a report the mark goes to the off row
    // "no", with "auto" it goes to track 2, which is flagged default.
    const QList<Case> cases{
        {"nothing reported yet: the default audio, subtitles off", std::nullopt, "2", "no"},
        {"automatic choices: the default tracks", active("auto", "auto"), "2", "2"},
        {"chosen tracks", active("3", "1"), "3", "1"},
        {"subtitles off", active("1", "no"), "1", "no"},
    };
    for (const Case& c : cases) {
        const AudioSubtitleRows rows = track_picker::audioSubtitleRows(audio, subtitles, c.active, "Off");
        EXPECT_EQ(labels(rows.audio), (QStringList{"Stereo", "fr", "3"})) << c.name;
        EXPECT_EQ(labels(rows.subtitles), (QStringList{"Off", "en", "Forced"})) << c.name;
        EXPECT_EQ(rows.markedAudio(), c.audio) << c.name;
        EXPECT_EQ(rows.markedSubtitle(), c.subtitle) << c.name;
    }
}

TEST(TrackPickerRows, WithoutDefaultOrSubtitleTracks) {
    const QList<UnifiedAudioTrack> audio{{.id = "1"}};
    const auto automatic = std::optional<UnifiedActiveTrack>(
        UnifiedActiveTrack{.video = {}, .audio = {.id = "auto"}, .subtitle = {.id = "auto"}});
    AudioSubtitleRows rows = track_picker::audioSubtitleRows(audio, {}, automatic, "Off");
    EXPECT_EQ(rows.markedAudio(), std::nullopt) << "no track flagged default";
    EXPECT_EQ(labels(rows.subtitles), QStringList{"Off"});
    EXPECT_EQ(rows.markedSubtitle(), std::nullopt) << "the engine chooses: no row is marked";
    // With just the two choice entries the audio list is empty, while the Off row remains and is
    // marked because nothing is reported active.
    rows = track_picker::audioSubtitleRows({{.id = "auto"}, {.id = "no"}}, {}, std::nullopt, "Off");
    EXPECT_TRUE(rows.audio.isEmpty());
    EXPECT_EQ(rows.markedSubtitle(), QStringLiteral("no"));
}

}  // namespace
}  // namespace tavix::track_picker_test
