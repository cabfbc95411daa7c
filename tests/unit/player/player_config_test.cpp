#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "core/player/buffer_plan.h"
#include "core/player/player_config.h"
#include "fakes/player/fake_player_engine.h"

namespace tavix {
namespace {

using fakes::FakePlayerEngine;
using Props = QList<PropertyList::Entry>;

PropertyList::Entry entry(const char* name, const char* value) {
    return {QString::fromLatin1(name), QString::fromLatin1(value)};
}

TEST(PlayerConfigTest, OnDemandAndLivePresetTables) {
    struct Row {
        DeviceType device;
        QualityLevel level;
        const char* maxBytes;
        const char* backBytes;
        const char* readahead;
        const char* cacheSecs;
    };
    const Row rows[] = {
        {DeviceType::Tv, QualityLevel::High, "96MiB", "32MiB", "20", "20"},
        {DeviceType::Tv, QualityLevel::Medium, "80MiB", "24MiB", "16", "16"},
        {DeviceType::Tv, QualityLevel::Low, "64MiB", "16MiB", "12", "12"},
        {DeviceType::Desktop, QualityLevel::High, "250MiB", "100MiB", "60", "30"},
        {DeviceType::Desktop, QualityLevel::Medium, "160MiB", "64MiB", "45", "24"},
        {DeviceType::Desktop, QualityLevel::Low, "96MiB", "32MiB", "30", "16"},
        {DeviceType::Tablet, QualityLevel::High, "150MiB", "64MiB", "45", "24"},
        {DeviceType::Tablet, QualityLevel::Medium, "96MiB", "40MiB", "30", "16"},
        {DeviceType::Tablet, QualityLevel::Low, "64MiB", "24MiB", "20", "12"},
        {DeviceType::Mobile, QualityLevel::High, "96MiB", "40MiB", "30", "16"},
        {DeviceType::Mobile, QualityLevel::Medium, "64MiB", "24MiB", "20", "12"},
        {DeviceType::Mobile, QualityLevel::Low, "48MiB", "16MiB", "12", "8"},
    };
    for (const Row& r : rows) {
        const PlayerPreset expected{QString::fromLatin1(r.maxBytes),
                                    QString::fromLatin1(r.backBytes),
                                    QString::fromLatin1(r.readahead),
                                    QString::fromLatin1(r.cacheSecs),
                                    QStringLiteral("2"),
                                    true,
                                    std::nullopt,
                                    std::nullopt};
        EXPECT_EQ(PlayerConfig::preset(r.device, r.level), expected)
            << static_cast<int>(r.device) << "/" << static_cast<int>(r.level);
    }

    const Row liveRows[] = {
        {DeviceType::Tv, QualityLevel::High, "48MiB", "12MiB", "8", "8"},
        {DeviceType::Desktop, QualityLevel::High, "80MiB", "20MiB", "10", "10"},
        {DeviceType::Tablet, QualityLevel::High, "64MiB", "16MiB", "8", "8"},
        {DeviceType::Mobile, QualityLevel::High, "48MiB", "12MiB", "6", "6"},
    };
    for (const Row& r : liveRows) {
        const PlayerPreset expected{QString::fromLatin1(r.maxBytes),
                                    QString::fromLatin1(r.backBytes),
                                    QString::fromLatin1(r.readahead),
                                    QString::fromLatin1(r.cacheSecs),
                                    QStringLiteral("1"),
                                    false,
                                    QStringLiteral("0.5"),
                                    QStringLiteral("5000000")};
        EXPECT_EQ(PlayerConfig::livePreset(r.device), expected) << static_cast<int>(r.device);
    }
    for (const auto device : {DeviceType::Tv, DeviceType::Desktop, DeviceType::Tablet, DeviceType::Mobile})
        EXPECT_EQ(PlayerConfig::initialQualityLevel(device), QualityLevel::High);
}

TEST(PlayerConfigTest, ApplyingAPresetWritesThePlanValuesInThePresetPositions) {
    struct Case {
        const char* name;
        PlayerPreset preset;
        BufferPlan plan;
        Props expected;
    };
    const Case cases[] = {
        {"on demand, adaptive 30 s",
         PlayerConfig::preset(DeviceType::Desktop, QualityLevel::High),
         resolveBufferPlan(std::nullopt, false),
         {entry("demuxer-max-bytes", "240MiB"), entry("demuxer-max-back-bytes", "15MiB"),
          entry("demuxer-readahead-secs", "30"), entry("cache", "yes"), entry("cache-secs", "30"),
          entry("cache-pause", "yes"), entry("cache-pause-wait", "2")}},
        {"live, adaptive 15 s",
         PlayerConfig::livePreset(DeviceType::Desktop),
         resolveBufferPlan(QStringLiteral("auto"), true),
         {entry("demuxer-max-bytes", "120MiB"), entry("demuxer-max-back-bytes", "8MiB"),
          entry("demuxer-readahead-secs", "15"), entry("cache", "yes"), entry("cache-secs", "15"),
          entry("cache-pause", "no"), entry("cache-pause-wait", "1"),
          entry("demuxer-lavf-analyzeduration", "0.5"), entry("demuxer-lavf-probesize", "5000000")}},
    };
    for (const Case& c : cases) {
        FakePlayerEngine player;
        QCoro::waitFor(PlayerConfig::applyPresetToPlayer(player, c.preset, c.plan.engineProps()));
        EXPECT_EQ(player.propertyWrites(), c.expected) << c.name;
        EXPECT_EQ(player.calls(), QStringList{QStringLiteral("applyConfiguration")})
            << "one write of the whole map";
    }
}

TEST(PlayerConfigTest, ExtraKeysUnknownToThePresetGoToTheEndAndLavfValuesStayInPlace) {
    const PropertyList extra{{QStringLiteral("demuxer-lavf-probesize"), QStringLiteral("1")},
                             {QStringLiteral("network-timeout"), QStringLiteral("20")}};
    const PropertyList props =
        PlayerConfig::presetProperties(PlayerConfig::livePreset(DeviceType::Tv), extra);
    EXPECT_EQ(props.names(),
              (QStringList{"demuxer-max-bytes", "demuxer-max-back-bytes", "demuxer-readahead-secs", "cache",
                           "cache-secs", "cache-pause", "cache-pause-wait", "demuxer-lavf-probesize",
                           "network-timeout", "demuxer-lavf-analyzeduration"}));
    EXPECT_EQ(props.value(QStringLiteral("demuxer-lavf-probesize")), QStringLiteral("5000000"));
}

TEST(PlayerConfigTest, ARefusedPropertyIsSkippedAndTheRestIsStillWrittenInOrder) {
    FakePlayerEngine player;
    // libmpv 0.35 knows neither the outline options nor the border style.
    player.setRejectedProperties({QStringLiteral("sub-outline-color"), QStringLiteral("sub-border-style"),
                                  QStringLiteral("sub-outline-size")});
    SubtitleStyle style;
    style.fontFamily = QStringLiteral("serif");
    QCoro::waitFor(PlayerConfig::applySubtitleStyleToPlayer(player, style));
    QStringList written;
    for (const auto& entry : player.propertyWrites())
        written.append(entry.first);
    EXPECT_EQ(written, (QStringList{"sub-ass-override", "sub-scale", "sub-color", "sub-border-color",
                                    "sub-back-color", "sub-border-size", "sub-shadow-offset", "sub-font"}));
    EXPECT_EQ(player.refusedProperties(),
              (QStringList{"sub-outline-color", "sub-border-style", "sub-outline-size"}));
}

TEST(PlayerConfigTest, ApplyingASubtitleStyleRestylesTheOverlayBeforeTheEngineWrites) {
    FakePlayerEngine player;
    QStringList order;
    QObject::connect(&player, &UnifiedPlayer::subtitleStyleChanged, [&] {
        order.append(QStringLiteral("overlay:") + QString::number(player.propertyWrites().size()));
    });
    SubtitleStyle style;
    style.textColor = QStringLiteral("yellow");
    QCoro::waitFor(PlayerConfig::applySubtitleStyleToPlayer(player, style));
    EXPECT_EQ(order, QStringList{QStringLiteral("overlay:0")});
    EXPECT_EQ(player.subtitleStyle(), style);
    EXPECT_EQ(player.subtitleOverlay().textColor, QStringLiteral("#FFFFFF00"));
    EXPECT_EQ(player.propertyWrites().size(), 10);

    // After dispose the style has no listeners left and stays put.
    QCoro::waitFor(player.dispose());
    order.clear();
    player.publishSubtitleStyle(SubtitleStyle());
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(player.subtitleStyle(), style);
}

TEST(PlayerConfigTest, DiagnosticsAreReadInOrderAndParsedOrLeftAbsent) {
    FakePlayerEngine player;
    player.setPropertyValue(QStringLiteral("hwdec-current"), QStringLiteral("vaapi"));
    player.setPropertyValue(QStringLiteral("estimated-vf-fps"), QStringLiteral("23.976"));
    player.setPropertyValue(QStringLiteral("frame-drop-count"), QStringLiteral("12"));
    player.setPropertyValue(QStringLiteral("decoder-frame-drop-count"), QStringLiteral("1.5"));
    player.setPropertyValue(QStringLiteral("video-params/w"), QStringLiteral("3840"));
    player.setPropertyValue(QStringLiteral("video-params/h"), QStringLiteral("wide"));
    player.setPropertyValue(QStringLiteral("demuxer-cache-duration"), QStringLiteral("12.5"));
    player.setPropertyValue(QStringLiteral("video-params/gamma"), QStringLiteral("smpte2084"));

    const PlaybackDiagnostics d = QCoro::waitFor(PlayerConfig::readPlaybackDiagnosticsFromPlayer(player));
    EXPECT_EQ(player.propertyReads(),
              (QStringList{"hwdec-current", "estimated-vf-fps", "frame-drop-count",
                           "decoder-frame-drop-count", "video-codec", "video-params/w", "video-params/h",
                           "demuxer-cache-duration", "video-params/colormatrix", "video-params/primaries",
                           "video-params/gamma", "video-params/colorlevels"}));
    EXPECT_EQ(d.hwdecCurrent, QStringLiteral("vaapi"));
    EXPECT_DOUBLE_EQ(d.estimatedFps.value_or(0), 23.976);
    EXPECT_EQ(d.droppedFrames, 12);
    EXPECT_EQ(d.decoderDroppedFrames, std::nullopt) << "not an integer";
    EXPECT_EQ(d.videoCodec, std::nullopt);
    EXPECT_EQ(d.width, 3840);
    EXPECT_EQ(d.height, std::nullopt);
    EXPECT_DOUBLE_EQ(d.demuxerCacheDuration.value_or(0), 12.5);
    EXPECT_TRUE(d.isHdr());
}

TEST(PlayerConfigTest, HdrDetection) {
    struct Case {
        std::optional<QString> primaries;
        std::optional<QString> transfer;
        bool hdr;
    };
    const Case cases[] = {
        {QStringLiteral("bt.2020"), std::nullopt, true},
        {std::nullopt, QStringLiteral("arib-std-b67"), true},
        {QStringLiteral("bt.709"), QStringLiteral("smpte2084"), true},
        {QStringLiteral("bt.709"), QStringLiteral("bt.1886"), false},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        PlaybackDiagnostics d;
        d.primaries = c.primaries;
        d.transfer = c.transfer;
        EXPECT_EQ(d.isHdr(), c.hdr) << c.primaries.value_or("-").toStdString()
                                    << c.transfer.value_or("-").toStdString();
    }
}

}  // namespace
}  // namespace tavix
