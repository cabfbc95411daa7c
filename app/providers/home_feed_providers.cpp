/*
 * Loads the home tab's network feeds: popular titles, recommendations and coming soon. The popular
 * and recommendation providers wait for the current profile, fill an inputs struct with services
 * and callbacks, and pass it to the fetch functions in core/home; coming soon builds its own
 * request and filters the answer. What is watched decides what reloads a feed, while what is only
 * read does not. At static initialisation the feeds also enter the registries through which
 * catalogue and account changes reload them.
 */
#include "providers/home_feed_providers.h"

#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/home/coming_soon_feed.h"
#include "core/home/popular_feed.h"
#include "core/home/recommendation_feed.h"
#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "providers/swr.h"

namespace tavix {

namespace {

// The current profile's id, told to dependents only when it changes: the
// feeds follow a profile switch without reloading on every profile refresh.
const ValueProvider<QString> homeFeedProfileIdProvider("homeFeedProfileIdProvider", [](Ref& ref) {
    // Without a profile value the id is empty. A refresh that brings the same id yields an equal
    // string, so dependents are not told.
    const AsyncValue<Profile> profile = ref.watch(currentProfileProvider);
    return profile.hasValue() ? profile.value().id() : QString();
});

// Hidden channels that cannot be read count as none: the feed still shows.
QCoro::Task<QSet<QString>> homeFeedHiddenIds(Ref& ref) {
    // The co_await has to stay inside the try: the failure surfaces while waiting, and handing the
    // task on unawaited would let it escape to the feed. Watching rather than reading lets a later
    // change of the hidden channels recompute the feed.
    try {
        auto waiting = ref.watchFuture(hiddenChannelIdsProvider);
        co_return co_await waiting;
    } catch (...) {
        co_return QSet<QString>();
    }
}

// Subscribes to the id alone and then reads the full profile without a dependency. Watching
// currentProfileProvider here would reload the feeds on a refresh that leaves the id as it was. A
// profile that fails to load fails the feed with it.
QCoro::Task<Profile> homeFeedProfile(Ref& ref) {
    ref.watch(homeFeedProfileIdProvider);
    auto waiting = ref.readFuture(currentProfileProvider);
    co_return co_await waiting;
}

QCoro::Task<QList<Channel>> popularOfType(Ref& ref, QString type) {
    ProviderContainer* container = &ref.container();
    auto profiling = homeFeedProfile(ref);
    const Profile profile = co_await profiling;
    PopularFeedInputs inputs;
    // These services are read, not watched, so replacing one does not reload the feed; the profile
    // id, the kids age and the hidden channels do.
    inputs.client = ref.read(apiClientProvider);
    inputs.preferences = ref.read(preferenceStoreProvider);
    inputs.clock = ref.read(clockProvider);
    inputs.channels = ref.read(localChannelRepositoryProvider);
    inputs.profileId = profile.id();
    inputs.type = type;
    inputs.kidsAge = ref.watch(currentKidsAgeProvider);
    // Called after the feed's request: a computation left behind by a gone
    // container must not reach it.
    inputs.sources = [container, alive = container->lifetime()] {
        // Must come before the container is dereferenced: the pointer alone cannot tell whether
        // its container still exists, the captured lifetime can.
        throwIfGone(alive);
        return resolveSourcesImmediately(*container);
    };
    // The hidden channels become a dependency only once fetchPopular calls this. It borrows ref,
    // which has to last until the fetch is done; the co_await below keeps the call inside this
    // computation.
    inputs.hiddenChannelIds = [&ref] { return homeFeedHiddenIds(ref); };
    auto fetching = fetchPopular(std::move(inputs));
    co_return co_await fetching;
}

// Serves both the mixed row and the per-type tabs: no type means the mixed list, "movie" or
// "series" one of the tabs. It follows the same steps as popularOfType, but needs only the ids of
// the profile's sources.
QCoro::Task<QList<Channel>> recommendationsOf(Ref& ref, std::optional<QString> type) {
    ProviderContainer* container = &ref.container();
    auto profiling = homeFeedProfile(ref);
    const Profile profile = co_await profiling;
    RecommendationInputs inputs;
    inputs.client = ref.read(apiClientProvider);
    inputs.channels = ref.read(localChannelRepositoryProvider);
    inputs.profileId = profile.id();
    inputs.type = std::move(type);
    inputs.kidsAge = ref.watch(currentKidsAgeProvider);
    inputs.sourceIds = [container, alive = container->lifetime()] {
        // Same guard as in popularOfType: the check goes first because the callback may run after
        // the container is gone.
        throwIfGone(alive);
        return profileSourceIds(*container);
    };
    inputs.hiddenChannelIds = [&ref] { return homeFeedHiddenIds(ref); };
    auto fetching = fetchRecommendations(std::move(inputs));
    co_return co_await fetching;
}

}  // namespace

const Provider<QList<Channel>> popularMoviesProvider(
    "popularMoviesProvider", [](Ref& ref) { return popularOfType(ref, QStringLiteral("movie")); },
    Lifetime::KeepAlive);

const Provider<QList<Channel>> popularSeriesProvider(
    "popularSeriesProvider", [](Ref& ref) { return popularOfType(ref, QStringLiteral("series")); },
    Lifetime::KeepAlive);

const Provider<QList<Channel>> recommendationsProvider(
    "recommendationsProvider", [](Ref& ref) { return recommendationsOf(ref, std::nullopt); },
    Lifetime::KeepAlive);

const Family<QString, Provider<QList<Channel>>> recommendationsForTypeProvider(
    "recommendationsForTypeProvider",
    [](Ref& ref, const QString& type) { return recommendationsOf(ref, type); }, Lifetime::KeepAlive);

const Provider<QList<Channel>> comingSoonProvider(
    "comingSoonProvider",
    [](Ref& ref) -> QCoro::Task<QList<Channel>> {
        // The client and the repository are watched, so replacing either recomputes this feed; the
        // clock only serves the delay.
        const auto client = ref.watch(apiClientProvider);
        const auto channels = ref.watch(localChannelRepositoryProvider);
        const auto clock = ref.read(clockProvider);
        // The whole profile is watched here, not just its id, so a changed kids flag takes effect
        // without a profile switch.
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        // Leaves before the delay and the request, so a kids profile gets its empty list at once
        // and sends nothing.
        if (profile.isKids())
            co_return QList<Channel>();
        auto pausing = clock->sleep(kComingSoonDelay);
        co_await pausing;
        // The id goes through pathSegment because it becomes part of the path: a profile "7" asks
        // for /profiles/7/coming-soon, with the limit as a query parameter.
        auto fetching =
            swr(ref, client, QStringLiteral("/profiles/%1/coming-soon").arg(pathSegment(profile.id())),
                {{QStringLiteral("limit"), QString::number(kComingSoonLimit)}},
                std::chrono::duration_cast<std::chrono::milliseconds>(kComingSoonRevalidateAfter));
        const HttpResponse answer = co_await fetching;
        auto filtering = withoutHeldTitles(channels, comingSoonChannelsOf(answer));
        co_return co_await filtering;
    },
    Lifetime::KeepAlive);

// A sync, the end of TMDB matching, a dismissal and an account change reload
// the feeds by these names.
const bool kHomeFeedHoldersRegistered = [] {
    // The bool exists only to run this lambda at static initialisation. Definitions within one
    // source file are initialised from top to bottom, so it has to stay below the providers it
    // registers.
    registerCatalogueHolder(popularMoviesProvider);
    registerCatalogueHolder(popularSeriesProvider);
    registerCatalogueHolder(recommendationsProvider);
    for (const QString& type : {QStringLiteral("movie"), QStringLiteral("series")}) {
        // Gives each tab's list a name of its own, such as
        // "recommendationsForTypeProvider(movie)". mainShellContentHolders lists the same strings,
        // so both places must change together.
        registerCatalogueHolder(QStringLiteral("recommendationsForTypeProvider(%1)").arg(type),
                                [type](ProviderContainer& container) {
                                    container.invalidate(recommendationsForTypeProvider(type));
                                });
        addAccountBoundHolder(recommendationsForTypeProvider(type));
    }
    // The bare name reloads the whole family, including a list for a type other than the two
    // above.
    registerCatalogueHolder(
        QStringLiteral("recommendationsForTypeProvider"),
        [](ProviderContainer& container) { recommendationsForTypeProvider.invalidateAll(container); });
    // Coming soon is bound to the account but not registered as a catalogue holder above, so
    // reloading the catalogue holders by name passes it by.
    for (const ProviderBase* holder : std::initializer_list<const ProviderBase*>{
             &popularMoviesProvider, &popularSeriesProvider, &recommendationsProvider, &comingSoonProvider})
        addAccountBoundHolder(*holder);
    return true;
}();

}  // namespace tavix
