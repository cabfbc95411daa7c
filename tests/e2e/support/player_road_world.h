#pragma once

#include <QString>

#include "fakes/dev/dev_environment.h"
#include "support/sized_world.h"

namespace tavix::e2e {

// The small dev world the player road is walked in (a few films, channels and
// one series with two episodes, a day of guide either side), its streams
// served from the encoded film in `folder`.
inline fakes::DevEnvironmentOptions playerRoadWorld(const QString& folder) {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 6, .live = 6, .series = 1, .categories = 1, .seasons = 1, .episodes = 2});
    options.catalogue.qualityCopies = 1;
    options.media = {.folder = folder, .useFfmpeg = true};
    return options;
}

}  // namespace tavix::e2e
