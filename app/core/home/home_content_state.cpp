/*
 * Derives what the home feed shows from plain flags that say which feeds have items. Nothing is
 * stored between calls. The two callbacks are the only costly inputs, so they are called as late
 * and as rarely as the result permits.
 */
#include "core/home/home_content_state.h"

namespace tavix {

// My lists is left out, so a user with nothing but lists has visible sections while this still
// answers false.
bool homeHasContent(const HomeFeedPresence& feeds) {
    return feeds.continueWatching || feeds.recentlyWatched || feeds.newContent || feeds.popularMovies ||
           feeds.popularSeries || feeds.recommendations || feeds.recentMovies || feeds.recentSeries ||
           feeds.favoriteMovies || feeds.favoriteSeries || feeds.favoriteChannels;
}

bool homeHasHero(bool popularMoviesHasItems, bool popularSeriesHasItems) {
    return popularMoviesHasItems || popularSeriesHasItems;
}

QList<HomeSection> homeVisibleSections(const HomeFeedPresence& feeds,
                                       const std::function<bool()>& comingSoonHasItems) {
    QList<HomeSection> sections;
    const auto addWhen = [&sections](bool hasItems, HomeSection section) {
        if (hasItems)
            sections.append(section);
    };
    // The order of these calls is the order of the result. The rows above coming soon decide
    // whether it is asked for; with favourites or recent rows alone it is not.
    addWhen(feeds.continueWatching, HomeSection::continueWatching);
    addWhen(feeds.myLists, HomeSection::myLists);
    addWhen(feeds.newContent, HomeSection::newContent);
    addWhen(feeds.popularMovies, HomeSection::popularMovies);
    addWhen(feeds.popularSeries, HomeSection::popularSeries);
    addWhen(feeds.recommendations, HomeSection::recommendations);
    // Coming soon alone would make a feed of announcements only.
    if (!sections.isEmpty() && comingSoonHasItems && comingSoonHasItems())
        sections.append(HomeSection::comingSoon);
    addWhen(feeds.recentMovies, HomeSection::recentMovies);
    addWhen(feeds.recentSeries, HomeSection::recentSeries);
    addWhen(feeds.favoriteMovies, HomeSection::favoriteMovies);
    addWhen(feeds.favoriteSeries, HomeSection::favoriteSeries);
    addWhen(feeds.favoriteChannels, HomeSection::favoriteChannels);
    addWhen(feeds.recentlyWatched, HomeSection::recentlyWatched);
    return sections;
}

// An empty list of checks means not loading.
bool homeIsLoading(const QList<std::function<bool()>>& firstLoadChecks) {
    for (const auto& check : firstLoadChecks) {
        if (check())
            return true;
    }
    return false;
}

}  // namespace tavix
