/*
 * Turns a device class and quality level into cache and demuxer settings and writes them to a
 * player. The tables yield a PlayerPreset, presetProperties() flattens it into one property list,
 * and the apply functions hand such lists to applyConfiguration(). Diagnostics go the other way:
 * property texts are read one at a time and the numeric ones parsed. Nothing is kept between
 * calls, and the coroutines hold the player by reference, so it must outlive them.
 */
#include "core/player/player_config.h"

#include "core/player/unified_player.h"

namespace tavix {

namespace {

// On-demand rows pause when the cache runs dry and refill before going on. Their lavf fields stay
// empty, so presetProperties() writes no probing limits for them.
PlayerPreset onDemand(const char* maxBytes, const char* backBytes, const char* readahead,
                      const char* cacheSecs) {
    return PlayerPreset{QString::fromLatin1(maxBytes),
                        QString::fromLatin1(backBytes),
                        QString::fromLatin1(readahead),
                        QString::fromLatin1(cacheSecs),
                        QStringLiteral("2"),
                        true,
                        std::nullopt,
                        std::nullopt};
}

// Live rows do not pause to refill, and they carry fixed lavf probing limits. The four arguments
// come in the same order as for onDemand(); all are plain text, so a swapped pair would compile.
PlayerPreset live(const char* maxBytes, const char* backBytes, const char* readahead, const char* cacheSecs) {
    return PlayerPreset{QString::fromLatin1(maxBytes),
                        QString::fromLatin1(backBytes),
                        QString::fromLatin1(readahead),
                        QString::fromLatin1(cacheSecs),
                        QStringLiteral("1"),
                        false,
                        QStringLiteral("0.5"),
                        QStringLiteral("5000000")};
}

// The whole trimmed text must be a decimal integer that fits 64 bits: " 42 " gives 42, while
// "24.5", an empty text or an overflow gives none, the same as an absent property.
std::optional<qint64> parseInteger(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 value = text->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> parseReal(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

PlayerPreset PlayerConfig::preset(DeviceType device, QualityLevel level) {
    // The enum value is the row index, so each table must list High, Medium, Low in that order.
    // Desktop at Medium is row 1: 160MiB ahead, 64MiB back, 45 s readahead, 24 s cache. There is
    // no bounds check: a fourth level needs a fourth row in each table.
    const int row = static_cast<int>(level);
    switch (device) {
        case DeviceType::Tv: {
            const PlayerPreset rows[] = {onDemand("96MiB", "32MiB", "20", "20"),
                                         onDemand("80MiB", "24MiB", "16", "16"),
                                         onDemand("64MiB", "16MiB", "12", "12")};
            return rows[row];
        }
        case DeviceType::Desktop: {
            const PlayerPreset rows[] = {onDemand("250MiB", "100MiB", "60", "30"),
                                         onDemand("160MiB", "64MiB", "45", "24"),
                                         onDemand("96MiB", "32MiB", "30", "16")};
            return rows[row];
        }
        case DeviceType::Tablet: {
            const PlayerPreset rows[] = {onDemand("150MiB", "64MiB", "45", "24"),
                                         onDemand("96MiB", "40MiB", "30", "16"),
                                         onDemand("64MiB", "24MiB", "20", "12")};
            return rows[row];
        }
        case DeviceType::Mobile: {
            const PlayerPreset rows[] = {onDemand("96MiB", "40MiB", "30", "16"),
                                         onDemand("64MiB", "24MiB", "20", "12"),
                                         onDemand("48MiB", "16MiB", "12", "8")};
            return rows[row];
        }
    }
    // Reached when the device value matches no case. The recursion ends after one step, since the
    // Desktop case returns.
    return preset(DeviceType::Desktop, level);
}

PlayerPreset PlayerConfig::livePreset(DeviceType device) {
    switch (device) {
        case DeviceType::Tv:
            return live("48MiB", "12MiB", "8", "8");
        case DeviceType::Desktop:
            return live("80MiB", "20MiB", "10", "10");
        case DeviceType::Tablet:
            return live("64MiB", "16MiB", "8", "8");
        case DeviceType::Mobile:
            return live("48MiB", "12MiB", "6", "6");
    }
    return livePreset(DeviceType::Desktop);
}

QualityLevel PlayerConfig::initialQualityLevel(DeviceType /*device*/) {
    return QualityLevel::High;
}

PropertyList PlayerConfig::presetProperties(const PlayerPreset& preset, const PropertyList& extra) {
    PropertyList props{
        {QStringLiteral("demuxer-max-bytes"), preset.demuxerMaxBytes},
        {QStringLiteral("demuxer-max-back-bytes"), preset.demuxerMaxBackBytes},
        {QStringLiteral("demuxer-readahead-secs"), preset.demuxerReadaheadSecs},
        {QStringLiteral("cache"), QStringLiteral("yes")},
        {QStringLiteral("cache-secs"), preset.cacheSecs},
        {QStringLiteral("cache-pause"), preset.cachePause ? QStringLiteral("yes") : QStringLiteral("no")},
        {QStringLiteral("cache-pause-wait"), preset.cachePauseWait},
    };
    // The order decides who wins: extra replaces preset values of the same name, and the lavf
    // values set afterwards replace those from extra.
    props.merge(extra);
    if (preset.lavfAnalyzeDuration)
        props.set(QStringLiteral("demuxer-lavf-analyzeduration"), *preset.lavfAnalyzeDuration);
    if (preset.lavfProbeSize)
        props.set(QStringLiteral("demuxer-lavf-probesize"), *preset.lavfProbeSize);
    return props;
}

// The preset and extra are taken by value because the coroutine may still be suspended after the
// caller's own objects are gone.
QCoro::Task<> PlayerConfig::applyPresetToPlayer(UnifiedPlayer& player, PlayerPreset preset,
                                                PropertyList extra) {
    co_await player.applyConfiguration(presetProperties(preset, extra));
}

QCoro::Task<> PlayerConfig::applySubtitleStyleToPlayer(UnifiedPlayer& player, SubtitleStyle style) {
    player.publishSubtitleStyle(style);
    co_await player.applyConfiguration(style.toMpvProps());
}

// Each read is a separate wait, so the fields can stem from slightly different moments of
// playback. A property that is absent or does not parse leaves its field empty and the reading
// goes on.
QCoro::Task<PlaybackDiagnostics> PlayerConfig::readPlaybackDiagnosticsFromPlayer(UnifiedPlayer& player) {
    PlaybackDiagnostics d;
    d.hwdecCurrent = co_await player.getProperty(QStringLiteral("hwdec-current"));
    d.estimatedFps = parseReal(co_await player.getProperty(QStringLiteral("estimated-vf-fps")));
    d.droppedFrames = parseInteger(co_await player.getProperty(QStringLiteral("frame-drop-count")));
    d.decoderDroppedFrames =
        parseInteger(co_await player.getProperty(QStringLiteral("decoder-frame-drop-count")));
    d.videoCodec = co_await player.getProperty(QStringLiteral("video-codec"));
    d.width = parseInteger(co_await player.getProperty(QStringLiteral("video-params/w")));
    d.height = parseInteger(co_await player.getProperty(QStringLiteral("video-params/h")));
    d.demuxerCacheDuration = parseReal(co_await player.getProperty(QStringLiteral("demuxer-cache-duration")));
    d.colorMatrix = co_await player.getProperty(QStringLiteral("video-params/colormatrix"));
    d.primaries = co_await player.getProperty(QStringLiteral("video-params/primaries"));
    d.transfer = co_await player.getProperty(QStringLiteral("video-params/gamma"));
    d.colorLevels = co_await player.getProperty(QStringLiteral("video-params/colorlevels"));
    co_return d;
}

}  // namespace tavix
