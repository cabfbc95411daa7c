#pragma once

#include "fakes/dev/dev_environment.h"

namespace tavix::e2e {

// The catalogue sizes of a small dev world; its flavour (the seed, quality
// copies, alike-named live categories) stays as the dev server's default
// catalogue has it unless the program sets it on the options.
struct WorldSizes {
    int films = 0;
    int live = 0;
    int series = 0;
    // Of each kind (films, live, series).
    int categories = 0;
    // Of every series, and of every season.
    int seasons = 0;
    int episodes = 0;
};

// A dev world of that catalogue with a day of guide either side.
inline fakes::DevEnvironmentOptions sizedWorld(const WorldSizes& sizes) {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = sizes.films;
    options.catalogue.liveChannels = sizes.live;
    options.catalogue.series = sizes.series;
    options.catalogue.categoriesPerKind = sizes.categories;
    options.catalogue.seasonsPerSeries = sizes.seasons;
    options.catalogue.episodesPerSeason = sizes.episodes;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

}  // namespace tavix::e2e
