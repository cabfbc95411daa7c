#pragma once

#include <QList>
#include <functional>

#include "base/state/async_value.h"
#include "core/home/home_section.h"

namespace tavix {

// The items a home feed counts with: its current value, the earlier one while
// it reloads or after a later failure, and nothing during its first load or
// after a failure that came before any value.
template <typename T>
bool homeFeedHasItems(const AsyncValue<QList<T>>& feed) {
    return feed.hasValue() && !feed.value().isEmpty();
}

// Still loading for the first time (a failure is never loading).
template <typename T>
bool homeFeedLoadingWithoutValue(const AsyncValue<T>& feed) {
    return feed.isLoading() && !feed.hasValue();
}

// Which feeds of the home rows have items, as counted above. My lists and
// coming soon are not part of it: has-content ignores both, and coming soon is
// asked for separately so that it is only loaded when it can show.
struct HomeFeedPresence {
    bool continueWatching = false;
    bool recentlyWatched = false;
    bool myLists = false;
    bool newContent = false;
    bool popularMovies = false;
    bool popularSeries = false;
    bool recommendations = false;
    bool recentMovies = false;
    bool recentSeries = false;
    bool favoriteMovies = false;
    bool favoriteSeries = false;
    bool favoriteChannels = false;
};

bool homeHasContent(const HomeFeedPresence& feeds);
bool homeHasHero(bool popularMoviesHasItems, bool popularSeriesHasItems);
// The sections with items, in declaration order. `comingSoonHasItems` is
// called only when one of continue watching, my lists, new, popular and
// recommendations has items.
QList<HomeSection> homeVisibleSections(const HomeFeedPresence& feeds,
                                       const std::function<bool()>& comingSoonHasItems);
// True at the first check that answers true, in order: continue watching,
// popular films, favourites, my lists; later checks are not called.
bool homeIsLoading(const QList<std::function<bool()>>& firstLoadChecks);

}  // namespace tavix
