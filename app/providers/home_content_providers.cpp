/*
 * Turns the states of the home feeds into what the home tab needs to know: whether it has content,
 * whether it has a hero, which sections show and whether it is still loading. The providers keep
 * nothing of their own: they watch feeds through their Ref, reduce them to booleans and leave the
 * decision to the rules in core/home. A change in a watched feed runs the computation again.
 */
#include "providers/home_content_providers.h"

#include "core/home/home_content_state.h"
#include "providers/catalogue_providers.h"
#include "providers/custom_list_providers.h"
#include "providers/favorite_providers.h"
#include "providers/history_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/virtual_favorite_providers.h"

namespace tavix {

namespace {

// Every feed but my lists and coming soon, all watched up front.
HomeFeedPresence watchedHomeFeeds(Ref& ref) {
    // One statement per feed, without short-circuiting: a feed that is skipped would not be
    // watched, and its later arrival would go unnoticed.
    HomeFeedPresence feeds;
    feeds.continueWatching = homeFeedHasItems(ref.watch(continueWatchingProvider));
    feeds.recentlyWatched = !ref.watch(recentlyWatchedProvider).isEmpty();
    feeds.newContent = homeFeedHasItems(ref.watch(newContentProvider));
    feeds.popularMovies = homeFeedHasItems(ref.watch(popularMoviesProvider));
    feeds.popularSeries = homeFeedHasItems(ref.watch(popularSeriesProvider));
    feeds.recommendations = homeFeedHasItems(ref.watch(recommendationsProvider));
    feeds.recentMovies = homeFeedHasItems(ref.watch(recentlyAddedMoviesProvider));
    feeds.recentSeries = homeFeedHasItems(ref.watch(recentlyAddedSeriesProvider));
    const HomeFavoritesByType favorites = ref.watch(homeFavoritesByTypeProvider);
    feeds.favoriteMovies = !favorites.movies.isEmpty();
    feeds.favoriteSeries = !favorites.series.isEmpty();
    feeds.favoriteChannels = !favorites.live.isEmpty();
    return feeds;
}

}  // namespace

const ValueProvider<bool> homeHasContentProvider(
    "homeHasContentProvider", [](Ref& ref) { return homeHasContent(watchedHomeFeeds(ref)); },
    Lifetime::Linger);

const ValueProvider<bool> homeHasHeroProvider(
    "homeHasHeroProvider",
    [](Ref& ref) {
        // Both are watched before the rule is asked, so series stay a dependency even when movies
        // alone settle the answer.
        const bool movies = homeFeedHasItems(ref.watch(popularMoviesProvider));
        const bool series = homeFeedHasItems(ref.watch(popularSeriesProvider));
        return homeHasHero(movies, series);
    },
    Lifetime::Linger);

const ValueProvider<QList<HomeSection>> homeVisibleSectionsProvider(
    "homeVisibleSectionsProvider",
    [](Ref& ref) {
        HomeFeedPresence feeds = watchedHomeFeeds(ref);
        feeds.myLists = homeFeedHasItems(ref.watch(customListsProvider));
        // Handed over as a callback, so the coming soon feed, with its delay and request, is
        // watched only if the rule asks. The callback borrows ref and must not be kept beyond this
        // call.
        return homeVisibleSections(feeds, [&ref] { return homeFeedHasItems(ref.watch(comingSoonProvider)); });
    },
    Lifetime::Linger);

const ValueProvider<bool> homeIsLoadingProvider(
    "homeIsLoadingProvider",
    [](Ref& ref) {
        return homeIsLoading({
            [&ref] { return homeFeedLoadingWithoutValue(ref.watch(continueWatchingProvider)); },
            [&ref] { return homeFeedLoadingWithoutValue(ref.watch(popularMoviesProvider)); },
            [&ref] { return homeFeedLoadingWithoutValue(ref.watch(favoritesListProvider)); },
            [&ref] { return homeFeedLoadingWithoutValue(ref.watch(customListsProvider)); },
        });
    },
    Lifetime::Linger);

}  // namespace tavix
