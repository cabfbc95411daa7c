/*
 * Turns picture size and audio parameters into short text badges, in the order resolution, layout,
 * sample rate. Each helper returns nothing when its input is missing or fits no case, and the
 * builder skips those results.
 */
#include "core/player/media_badges.h"

#include <cmath>

namespace tavix {

namespace {

// A positive height wins and is shown as it is, so 1920x800 gives "800p". The width is only a
// fallback, with thresholds a little under the nominal widths: 1916 alone still gives "1080p".
std::optional<QString> resolutionBadge(std::optional<int> height, std::optional<int> width) {
    if (height && *height > 0)
        return QStringLiteral("%1p").arg(*height);
    if (!width)
        return std::nullopt;
    if (*width >= 3800)
        return QStringLiteral("2160p");
    if (*width >= 1900)
        return QStringLiteral("1080p");
    if (*width >= 1200)
        return QStringLiteral("720p");
    return std::nullopt;
}

std::optional<QString> layoutBadge(const UnifiedAudioParams& params) {
    const QString layout = params.channelLayout.value_or(QString()).trimmed().toUpper();
    // -1 marks an unknown count and matches none of the cases below.
    const int count = params.channelCount.value_or(-1);
    // Tested first, because a layout text that names Atmos may also contain "7.1", which would
    // otherwise win.
    if (layout.contains(QLatin1String("ATMOS")))
        return QStringLiteral("Atmos");
    if (layout.contains(QLatin1String("7.1")) || count == 8)
        return QStringLiteral("7.1");
    if (layout.contains(QLatin1String("5.1")) || count == 6)
        return QStringLiteral("5.1");
    if (layout.contains(QLatin1String("STEREO")))
        return QStringLiteral("Stereo");
    if (layout.contains(QLatin1String("2.0")) || count == 2)
        return QStringLiteral("Stereo");
    if (layout.contains(QLatin1String("MONO")) || layout.contains(QLatin1String("1.0")) || count == 1)
        return QStringLiteral("Mono");
    return std::nullopt;
}

std::optional<QString> sampleRateBadge(std::optional<int> rate) {
    if (!rate || *rate <= 0)
        return std::nullopt;
    const double kHz = *rate / 1000.0;
    // 48000 becomes "48 kHz" and 44100 becomes "44.1 kHz": the decimal appears only when there is
    // a fraction.
    const bool whole = std::floor(kHz) == kHz;
    return QString::number(kHz, 'f', whole ? 0 : 1) + QStringLiteral(" kHz");
}

}  // namespace

QStringList buildUnifiedPlayerMediaInfo(const UnifiedAudioParams& audioParams,
                                        const std::optional<UnifiedAudioTrack>& /*audioTrack*/,
                                        std::optional<int> height,
                                        const std::optional<UnifiedVideoTrack>& /*videoTrack*/,
                                        std::optional<int> width) {
    QStringList badges;
    for (const auto& badge : {resolutionBadge(height, width), layoutBadge(audioParams),
                              sampleRateBadge(audioParams.sampleRate)}) {
        if (!badge)
            continue;
        const QString text = badge->trimmed();
        if (!text.isEmpty() && !badges.contains(text))
            badges.append(text);
    }
    return badges;
}

}  // namespace tavix
