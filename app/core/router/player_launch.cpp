/*
 * Converts between the loosely typed map passed along a route and the typed PlayerLaunch. Reading
 * goes through small helpers that check each value's stored type and treat a mismatch like a
 * missing key, so one bad optional field doesn't reject the launch. Only a missing or non-text
 * stream URL does. Writing leaves out unset optional fields, which a later read then finds unset
 * again.
 */
#include "core/router/player_launch.h"

#include <cmath>
#include <limits>

#include "core/router/episode_chain.h"

namespace tavix {

namespace {

std::optional<QString> textOf(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    // A missing key gives an invalid QVariant and fails this test too. Numbers are not converted
    // to text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Whole numbers only; QML hands integral numbers over as doubles at times.
std::optional<qint64> integerOf(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return value.toLongLong();
        case QMetaType::ULongLong:
        case QMetaType::ULong: {
            const qulonglong v = value.toULongLong();
            // Larger values would turn negative in the signed result.
            if (v > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                return std::nullopt;
            return static_cast<qint64>(v);
        }
        case QMetaType::Double: {
            const double v = value.toDouble();
            // NaN, infinities and fractions are refused: 12.0 gives 12, while 12.5 gives none. The
            // bound lies below 2^53, up to which a double holds each whole number exactly, so the
            // cast loses nothing and can't overflow.
            if (!std::isfinite(v) || std::trunc(v) != v || std::abs(v) > 9.0e15)
                return std::nullopt;
            return static_cast<qint64>(v);
        }
        default:
            return std::nullopt;
    }
}

bool flagOf(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    // Absent values and other types, such as the number 1, read as false.
    return value.typeId() == QMetaType::Bool && value.toBool();
}

}  // namespace

std::optional<PlayerLaunch> PlayerLaunch::fromExtra(const QVariant& extra) {
    if (extra.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = extra.toMap();
    // The one required field. Only its type is checked, so an empty text is accepted.
    const auto streamUrl = textOf(map, "streamUrl");
    if (!streamUrl)
        return std::nullopt;
    PlayerLaunch launch;
    launch.streamUrl = *streamUrl;
    launch.title = textOf(map, "title").value_or(QString());
    launch.channelId = textOf(map, "channelId");
    launch.episodeId = textOf(map, "episodeId");
    launch.episodeSeason = integerOf(map, "episodeSeason");
    launch.episodeNumber = integerOf(map, "episodeNumber");
    launch.expectedDurationSeconds = integerOf(map, "expectedDurationSeconds");
    launch.seriesTotalEpisodeCount = integerOf(map, "seriesTotalEpisodeCount");
    launch.isLive = flagOf(map, "isLive");
    // A nested map, or a link into the series' shared episode chain.
    launch.nextEpisode = linkedEpisodeMap(map.value(QStringLiteral("nextEpisode")));
    launch.skipResumeRestore = flagOf(map, "skipResumeRestore");
    launch.resumeSeconds = integerOf(map, "resumeSeconds");
    // Requires exactly this type; anything else leaves liveChannels unset instead of storing an
    // empty default.
    if (const QVariant channels = map.value(QStringLiteral("liveChannels"));
        channels.metaType() == QMetaType::fromType<RouteChannels>())
        launch.liveChannels = channels.value<RouteChannels>();
    launch.liveInitialIndex = integerOf(map, "liveInitialIndex");
    return launch;
}

QVariantMap PlayerLaunch::toMap() const {
    QVariantMap map{{QStringLiteral("streamUrl"), streamUrl},
                    {QStringLiteral("title"), title},
                    {QStringLiteral("isLive"), isLive},
                    {QStringLiteral("skipResumeRestore"), skipResumeRestore}};
    // Shared by the optional fields: an unset one adds no key, rather than a null value.
    const auto put = [&map](const char* key, const auto& value) {
        if (value)
            map.insert(QLatin1String(key), QVariant::fromValue(*value));
    };
    put("channelId", channelId);
    put("episodeId", episodeId);
    put("episodeSeason", episodeSeason);
    put("episodeNumber", episodeNumber);
    put("expectedDurationSeconds", expectedDurationSeconds);
    put("seriesTotalEpisodeCount", seriesTotalEpisodeCount);
    // Written as the resolved map, not as a chain link, and fromExtra takes such a nested map as
    // it is. Resolving goes one level deep: inside a map built from a chain, its own neighbours
    // are still links.
    put("nextEpisode", nextEpisode);
    put("resumeSeconds", resumeSeconds);
    put("liveChannels", liveChannels);
    put("liveInitialIndex", liveInitialIndex);
    return map;
}

}  // namespace tavix
