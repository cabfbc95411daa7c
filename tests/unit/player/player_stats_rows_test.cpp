/*
 * Checks the rows of the playback statistics panel: which rows appear, in what order, and how
 * their values are formatted. The tests fill an input struct, let buildRows turn it into key and
 * value pairs, and compare keys and values separately through two small helpers. Bitrate and
 * device label formatting are also called directly, for inputs that are awkward to reach through
 * the rows. Row keys are compared in English, so the tests that build rows install that
 * translation first.
 */
#include <gtest/gtest.h>

#include "core/player/player_stats_rows.h"
#include "l10n/translations.h"

namespace tavix::player_stats_test {
namespace {

// Keeps the order and any duplicates, so comparing the result checks the sequence of rows as well
// as their presence.
QStringList keysOf(const QList<PlayerStatsRow>& rows) {
    QStringList keys;
    for (const auto& row : rows)
        keys << row.first;
    return keys;
}

// Returns the value of the first row with this key. The marker for a missing row differs from an
// empty string, so a row left out cannot be mistaken for a row with an empty value.
QString valueOf(const QList<PlayerStatsRow>& rows, const QString& key) {
    for (const auto& row : rows) {
        if (row.first == key)
            return row.second;
    }
    return QStringLiteral("<absent>");
}

TEST(PlayerStatsRows, EveryRowInOrderWhenEverythingIsKnown) {
    installTranslations(QStringLiteral("en"));
    PlayerStatsInput in;
    in.sourceName = QStringLiteral("Panel A");
    in.qualityLabel = QStringLiteral("1080p · VF");
    in.fileFormat = QStringLiteral("matroska,webm");
    // The decoder's own drop count is unknown here, and the row still shows the 3 from
    // droppedFrames.
    in.diagnostics = PlaybackDiagnostics{.hwdecCurrent = QStringLiteral("vaapi"),
                                         .estimatedFps = 23.976,
                                         .droppedFrames = 3,
                                         .decoderDroppedFrames = std::nullopt,
                                         .videoCodec = QStringLiteral("hevc"),
                                         .width = 3840,
                                         .height = 2160,
                                         .demuxerCacheDuration = 12.34,
                                         .colorMatrix = QStringLiteral("bt.2020-ncl"),
                                         .primaries = QStringLiteral("bt.2020"),
                                         .transfer = QStringLiteral("pq"),
                                         .colorLevels = QStringLiteral("limited")};
    in.audio =
        UnifiedAudioParams{.channelLayout = QStringLiteral("5.1"), .channelCount = 6, .sampleRate = 48000};
    in.audioCodec = QStringLiteral("eac3");
    // Both rates are text in bits per second and are added: 4800000 + 400000 = 5200000, shown as
    // 5.2 Mb/s.
    in.videoBitrate = QStringLiteral("4800000");
    in.audioBitrate = QStringLiteral("400000");
    in.deviceLabel = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    const QList<PlayerStatsRow> rows = player_stats::buildRows(in);
    EXPECT_EQ(keysOf(rows),
              (QStringList{"Source", "Quality", "Container", "Resolution", "Video codec", "FPS",
                           "Frames dropped", "HDR", "Color space", "Color range", "Audio codec", "Channels",
                           "Sample rate", "Bitrate", "Buffer", "Decoder", "Device"}));
    EXPECT_EQ(valueOf(rows, "Resolution"), QStringLiteral("3840x2160"));
    EXPECT_EQ(valueOf(rows, "FPS"), QStringLiteral("23.98"));
    EXPECT_EQ(valueOf(rows, "Frames dropped"), QStringLiteral("3"));
    EXPECT_EQ(valueOf(rows, "HDR"), QStringLiteral("Yes (pq)"));
    // The layout name wins over the channel count of 6; the count is shown only when no layout is
    // known, as in the next test.
    EXPECT_EQ(valueOf(rows, "Channels"), QStringLiteral("5.1"));
    EXPECT_EQ(valueOf(rows, "Sample rate"), QStringLiteral("48.0 kHz"));
    EXPECT_EQ(valueOf(rows, "Bitrate"), QStringLiteral("5.2 Mb/s"));
    EXPECT_EQ(valueOf(rows, "Buffer"), QStringLiteral("12.3 s"));
}

TEST(PlayerStatsRows, RowsWithNothingToShowAreLeftOut) {
    installTranslations(QStringLiteral("en"));
    struct Case {
        const char* name;
        PlayerStatsInput in;
        QStringList keys;
        QString hdr;
    };
    // The bt.2020 primaries alone are enough for "Yes"; the question mark stands in for the
    // unknown transfer.
    PlayerStatsInput hdrWithoutTransfer;
    hdrWithoutTransfer.diagnostics.primaries = QStringLiteral("bt.2020");
    // Leaves the size in diagnostics unset, so the Resolution row has to come from videoWidth and
    // videoHeight.
    PlayerStatsInput fromMediaInfo;
    fromMediaInfo.videoWidth = 1280;
    fromMediaInfo.videoHeight = 720;
    fromMediaInfo.audio.channelCount = 2;
    fromMediaInfo.audioBitrate = QStringLiteral("128000");
    fromMediaInfo.sourceName = QString();
    // Frames dropped and HDR stay even for an empty input, because they have a default to show;
    // the other rows need a value.
    const QList<Case> cases{
        {"nothing read: only frames dropped and HDR", PlayerStatsInput{}, {"Frames dropped", "HDR"}, "No"},
        {"HDR without a transfer", hdrWithoutTransfer, {"Frames dropped", "HDR"}, "Yes (?)"},
        {"the media-info size, a channel count, one bitrate",
         fromMediaInfo,
         {"Resolution", "Frames dropped", "HDR", "Channels", "Bitrate"},
         "No"},
    };
    for (const Case& c : cases) {
        const QList<PlayerStatsRow> rows = player_stats::buildRows(c.in);
        EXPECT_EQ(keysOf(rows), c.keys) << c.name;
        EXPECT_EQ(valueOf(rows, "HDR"), c.hdr) << c.name;
    }
    const QList<PlayerStatsRow> rows = player_stats::buildRows(fromMediaInfo);
    EXPECT_EQ(valueOf(rows, "Resolution"), QStringLiteral("1280x720"));
    EXPECT_EQ(valueOf(rows, "Channels"), QStringLiteral("2"));
    // A single known rate is enough: 128000 bits per second is 0.128 Mb/s, rounded to one decimal.
    EXPECT_EQ(valueOf(rows, "Bitrate"), QStringLiteral("0.1 Mb/s"));
}

TEST(PlayerStatsRows, BitrateAndDeviceLabel) {
    struct Case {
        std::optional<QString> video;
        std::optional<QString> audio;
        std::optional<QString> shown;
    };
    // Rates are parsed as real numbers, so "2500000.0" counts, and 2.5 + 2.7 gives 5.2 Mb/s. Text
    // that is no number and a zero leave nothing to show. For "-5" and "2" the sum is negative,
    // and 2 alone would round to 0.0, so no rate appears.
    const QList<Case> cases{
        {"5200000", std::nullopt, "5.2 Mb/s"}, {std::nullopt, std::nullopt, std::nullopt},
        {"garbage", "0", std::nullopt},        {"-5", "2", std::nullopt},
        {"2500000.0", "2700000", "5.2 Mb/s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(player_stats::formatBitrate(c.video, c.audio), c.shown)
            << c.video.value_or("-").toStdString() << " " << c.audio.value_or("-").toStdString();
    // With no device name the system name stands alone, without the separator.
    EXPECT_EQ(player_stats::deviceLabel(QString(), "Debian GNU/Linux 12 (bookworm)"),
              QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    EXPECT_EQ(player_stats::deviceLabel("Salon", "Fedora Linux 40"),
              QStringLiteral("Salon · Fedora Linux 40"));
}

}  // namespace
}  // namespace tavix::player_stats_test
