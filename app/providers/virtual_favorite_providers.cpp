/*
 * Turns the favourites list into channels in one asynchronous synthesis and derives the
 * favourites' rows from it. The synthesis gathers repositories, the profile's limits and settings,
 * and a function that fetches a title's detail. Two plain holders expose its channels and its
 * covered live ids. The grouping by type combines the listed favourites with those ids, and the
 * home's grouping adds the synthesized channels to that, so a change travels along the watches
 * from the list to the home.
 */
#include "providers/virtual_favorite_providers.h"

#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/favorite_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// Gives the favourites as they are listed, before any synthesis, and an empty list while they have
// no value.
QList<Channel> listedFavorites(Ref& ref) {
    const AsyncValue<FavoritesList> state = ref.watch(favoritesListProvider);
    return state.hasValue() ? state.value().channels : QList<Channel>();
}

}  // namespace

const Provider<FavoriteSynthesis> synthesizedVirtualFavoritesAsyncProvider(
    "synthesizedVirtualFavoritesAsyncProvider",
    [](Ref& ref) -> QCoro::Task<FavoriteSynthesis> {
        ProviderContainer* container = &ref.container();
        const AsyncValue<FavoritesList> state = ref.watch(favoritesListProvider);
        // Ends before anything else is watched or requested. The watch above is already in place,
        // so the first published list runs the whole synthesis.
        if (!state.hasValue())
            co_return FavoriteSynthesis();
        const FavoritesList list = state.value();
        const auto client = ref.watch(apiClientProvider);
        FavoriteSynthesisInputs inputs;
        inputs.channels = ref.watch(localChannelRepositoryProvider);
        inputs.detailCache = ref.watch(localDetailCacheRepositoryProvider);
        inputs.epg = ref.watch(localEpgRepositoryProvider);
        inputs.clock = container->sharedClock();
        inputs.scope.maxAge = ref.watch(currentKidsAgeProvider);
        auto hidden = ref.watchFuture(hiddenChannelIdsProvider);
        // Not caught: a failed load of the hidden ids fails the synthesis, so it does not go on
        // without them.
        inputs.hiddenChannelIds = co_await hidden;
        auto merging = ref.watchFuture(liveAutoMergeProvider);
        inputs.liveAutoMerge = co_await merging;
        if (inputs.liveAutoMerge) {
            auto liveSources = ref.watchFuture(profileLiveSourceIdsProvider);
            inputs.liveSourceIds = co_await liveSources;
        }
        // This call has no ref and so adds no watch on the sources by itself.
        auto listing = resolveSourcesImmediately(*container);
        const QList<Source> sources = co_await listing;
        for (const Source& source : sources)
            inputs.scope.sourceIds.append(source.id());
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        const QString profileId = profile.id();
        // The client and the profile id are captured by value, so the function does not depend on
        // this coroutine's locals once the inputs are moved away.
        inputs.fetchDetail = [client, profileId](qint64 tmdbId, QString type) -> QCoro::Task<QJsonObject> {
            RequestOptions options;
            options.receiveTimeout = kFavoriteDetailReceiveTimeout;
            auto request = client->get(
                QStringLiteral("/profiles/%1/detail/%2/%3")
                    .arg(pathSegment(profileId), pathSegment(type), pathSegment(QString::number(tmdbId))),
                options);
            const HttpResponse response = co_await request;
            // Checked first because toObject would turn any other reply into an empty object,
            // which would pass for a title without fields.
            if (!response.json.isObject())
                throw std::runtime_error("the detail reply is not an object");
            co_return response.json.toObject();
        };
        auto synthesizing = synthesizeVirtualFavorites(list, std::move(inputs));
        co_return co_await synthesizing;
    },
    Lifetime::KeepAlive);

// This holder and the next watch the same asynchronous one, so a single synthesis serves both.
const ValueProvider<QList<Channel>> synthesizedVirtualFavoritesProvider(
    "synthesizedVirtualFavoritesProvider", [](Ref& ref) {
        const auto state = ref.watch(synthesizedVirtualFavoritesAsyncProvider);
        return state.hasValue() ? state.value().channels : QList<Channel>();
    });

const ValueProvider<QSet<QString>> shadowedLiveFavoriteIdsProvider(
    "shadowedLiveFavoriteIdsProvider", [](Ref& ref) {
        const auto state = ref.watch(synthesizedVirtualFavoritesAsyncProvider);
        return state.hasValue() ? state.value().coveredLegacyLiveIds : QSet<QString>();
    });

// Until a synthesis is there the set of covered ids is empty, so no listed favourite counts as
// covered.
const ValueProvider<FavoritesByType> favoritesByTypeProvider("favoritesByTypeProvider", [](Ref& ref) {
    return favoritesByType(listedFavorites(ref), ref.watch(shadowedLiveFavoriteIdsProvider));
});

const ValueProvider<HomeFavoritesByType> homeFavoritesByTypeProvider(
    "homeFavoritesByTypeProvider", [](Ref& ref) {
        return homeFavoritesByType(ref.watch(favoritesByTypeProvider),
                                   ref.watch(synthesizedVirtualFavoritesProvider));
    });

}  // namespace tavix
