#pragma once

#include <QString>

#include "fakes/dev/dev_environment.h"

namespace tavix::e2e {

// The small dev world the player road is walked in (a few films, channels and
// one series with two episodes, a day of guide either side), its streams
// served from the encoded film in `mediaFolder`.
inline fakes::DevEnvironmentOptions playerRoadWorld(const QString& mediaFolder) {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 6;
    options.catalogue.liveChannels = 6;
    options.catalogue.series = 1;
    options.catalogue.categoriesPerKind = 1;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.catalogue.qualityCopies = 1;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    options.media = {.folder = mediaFolder, .useFfmpeg = true};
    return options;
}

}  // namespace tavix::e2e
