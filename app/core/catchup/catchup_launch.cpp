/*
 * Builds the player's argument maps for a replay, with one shared base map for the programme
 * itself and for the one that follows it.
 */
#include "core/catchup/catchup_launch.h"

namespace tavix {

namespace {

QVariantMap baseMap(const CatchupProgram& programme) {
    return {{QStringLiteral("streamUrl"), programme.streamUrl()},
            {QStringLiteral("title"), programme.title()},
            {QStringLiteral("isLive"), false},
            {QStringLiteral("expectedDurationSeconds"), CatchupLaunch::expectedDurationSeconds(programme)}};
}

}  // namespace

qint64 CatchupLaunch::expectedDurationSeconds(const CatchupProgram& programme) {
    const qint64 seconds = programme.start().secsTo(programme.end());
    // Equal or reversed times give 0 or less here; a 90-minute programme then reports 5400.
    return seconds < 1 ? programme.durationMinutes() * 60 : seconds;
}

std::optional<QVariantMap> CatchupLaunch::nextProgramExtra(const CatchupProgram* following) {
    if (!following)
        return std::nullopt;
    // The base map carries no "nextEpisode" of its own, so the chain stops after one programme.
    return baseMap(*following);
}

QVariantMap CatchupLaunch::launchMap(const CatchupProgram& programme, const CatchupProgram* following) {
    QVariantMap map = baseMap(programme);
    if (auto next = nextProgramExtra(following))
        map.insert(QStringLiteral("nextEpisode"), *next);
    return map;
}

}  // namespace tavix
