#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "core/router/route_channels.h"

namespace tavix {

// The arguments of the player page, read from the launch map that travels as
// the navigation's extra object.
struct PlayerLaunch {
    QString streamUrl;
    QString title;
    std::optional<QString> channelId;
    std::optional<QString> episodeId;
    std::optional<qint64> episodeSeason;
    std::optional<qint64> episodeNumber;
    std::optional<qint64> expectedDurationSeconds;
    std::optional<qint64> seriesTotalEpisodeCount;
    bool isLive = false;
    std::optional<QVariantMap> nextEpisode;
    bool skipResumeRestore = false;
    std::optional<qint64> resumeSeconds;
    std::optional<RouteChannels> liveChannels;
    std::optional<qint64> liveInitialIndex;

    // None when the map has no "streamUrl" text. Values of the wrong type
    // count as absent; "previousEpisode" and unknown keys are ignored.
    // "nextEpisode" is a nested map or an EpisodeChainLink (read as the
    // linked episode's map).
    static std::optional<PlayerLaunch> fromExtra(const QVariant& extra);

    // The same keys for the page (absent values left out; "liveChannels" as
    // the RouteChannels value).
    QVariantMap toMap() const;
};

}  // namespace tavix
