/*
 * Builds the player's media badges from audio parameters and picture size and compares the whole
 * list, so the order of resolution, layout and sample rate is checked too.
 */
#include <gtest/gtest.h>

#include "core/player/media_badges.h"

namespace tavix {
namespace {

TEST(MediaBadgesTest, ResolutionLayoutAndRate) {
    // Absent needs a value of its own because 0 is a real input here: a height of 0 falls back to
    // the width, and a rate of 0 gives no badge.
    constexpr int kAbsent = -1;
    struct Case {
        const char* name;
        const char* layout;  // null: absent
        int channels;
        int rate;
        int height;
        int width;
        QStringList expected;
    };
    // A positive height is shown as it is and beats the width. Widths only map to steps: 1200
    // gives 720p, 1900 gives 1080p, 3800 gives 2160p, and 1199 gives nothing. Six and eight
    // channels read as 5.1 and 7.1, while three give no badge. Rates are shown in kHz with one
    // decimal where needed, so 22050 becomes 22.1.
    const Case cases[] = {
        {"height wins over width", nullptr, kAbsent, kAbsent, 1600, 3840, {"1600p"}},
        {"odd height", nullptr, kAbsent, kAbsent, 1038, kAbsent, {"1038p"}},
        {"width 3800", nullptr, kAbsent, kAbsent, kAbsent, 3800, {"2160p"}},
        {"zero height uses width", nullptr, kAbsent, kAbsent, 0, 1900, {"1080p"}},
        {"width 1200", nullptr, kAbsent, kAbsent, kAbsent, 1200, {"720p"}},
        {"small width", nullptr, kAbsent, kAbsent, kAbsent, 1199, {}},
        {"six channels at 48 kHz", "6", 6, 48000, kAbsent, kAbsent, {"5.1", "48 kHz"}},
        {"three channels, no rate", "3", 3, kAbsent, 720, kAbsent, {"720p"}},
        {"eight channels, 44.1 kHz", "8", 8, 44100, 1080, kAbsent, {"1080p", "7.1", "44.1 kHz"}},
        {"stereo by count", "2", 2, 0, kAbsent, kAbsent, {"Stereo"}},
        {"mono by count", "1", 1, kAbsent, kAbsent, kAbsent, {"Mono"}},
        {"atmos text", "7.1 atmos", 8, kAbsent, kAbsent, kAbsent, {"Atmos"}},
        {"stereo text", " stereo ", kAbsent, 22050, kAbsent, kAbsent, {"Stereo", "22.1 kHz"}},
        {"1.0 text", "1.0", kAbsent, kAbsent, kAbsent, kAbsent, {"Mono"}},
        {"blank layout, no count", "  ", kAbsent, kAbsent, kAbsent, kAbsent, {}},
    };
    // Turns the marker into an empty optional and passes 0 through unchanged.
    const auto given = [](int value) { return value == kAbsent ? std::nullopt : std::optional<int>(value); };
    for (const Case& c : cases) {
        // Made anew for each case, so a layout from the previous row cannot carry over into one
        // without a layout.
        UnifiedAudioParams audio;
        if (c.layout)
            audio.channelLayout = QString::fromLatin1(c.layout);
        audio.channelCount = given(c.channels);
        audio.sampleRate = given(c.rate);
        EXPECT_EQ(
            buildUnifiedPlayerMediaInfo(audio, std::nullopt, given(c.height), std::nullopt, given(c.width)),
            c.expected)
            << c.name;
    }
}

TEST(MediaBadgesTest, TracksDoNotChangeTheBadges) {
    const UnifiedAudioParams audio{QStringLiteral("2"), 2, 48000};
    const auto plain = buildUnifiedPlayerMediaInfo(audio, std::nullopt, 1080, std::nullopt, 1920);
    // Same audio and size as above, now with tracks selected. Their ids "1" and "2" must not be
    // read as channel layouts.
    const auto withTracks = buildUnifiedPlayerMediaInfo(audio, UnifiedAudioTrack{QStringLiteral("1")}, 1080,
                                                        UnifiedVideoTrack{QStringLiteral("2")}, 1920);
    EXPECT_EQ(plain, withTracks);
    EXPECT_EQ(plain, (QStringList{"1080p", "Stereo", "48 kHz"}));
}

}  // namespace
}  // namespace tavix
