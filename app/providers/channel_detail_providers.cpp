/*
 * Loads what the detail page and the player need about one title: the page itself, its backend
 * JSON, its other copies and its episodes. The two page families share the readers made by
 * detailReaders(), and both get their JSON from detailProvider, which goes through the local
 * detail cache. What is watched through the Ref recomputes the value when it changes, while what
 * is fetched through the container is looked up once and creates no dependency. The account-bound
 * families are registered when the program's statics are initialised.
 */
#include "providers/channel_detail_providers.h"

#include "core/detail/channel_detail_loader.h"
#include "core/detail/detail_json_loader.h"
#include "core/detail/tmdb_live_resolve.h"
#include "data/local/tables/local_channel.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "providers/xtream_providers.h"

namespace tavix {

namespace {

// Watches a holder and turns its failure into a default-constructed value, an empty set for both
// uses below. The Ref is taken by reference, so it has to stay valid until the task has finished.
template <typename P>
QCoro::Task<typename P::ValueType> detailGuardedRead(Ref& ref, const P& provider) {
    try {
        auto waiting = ref.watchFuture(provider);
        co_return co_await waiting;
    } catch (...) {
        co_return typename P::ValueType();
    }
}

QCoro::Task<QStringList> detailProfileSourceIds(ProviderContainer& container) {
    auto listing = resolveSourcesImmediately(container);
    const QList<Source> sources = co_await listing;
    QStringList ids;
    for (const Source& source : sources)
        ids.append(source.id());
    co_return ids;
}

// Collects the callbacks of the page loaders. It has to run with the Ref of the page being
// computed, since the kids age is watched on it; the callbacks themselves keep only the container.
ChannelDetailReaders detailReaders(Ref& ref) {
    ProviderContainer* container = &ref.container();
    ChannelDetailReaders readers;
    readers.channels = ref.read(localChannelRepositoryProvider);
    readers.clock = container->sharedClock();
    // A change of profile (or of its kids age) recomputes the page.
    ref.watch(currentKidsAgeProvider);
    readers.scope = [container]() -> QCoro::Task<UserStateScope> {
        // The profile itself, not a value that is empty while it loads: a
        // kids profile must never be judged before its age is known.
        auto profiling = container->future(currentProfileProvider);
        const Profile profile = co_await profiling;
        auto listing = detailProfileSourceIds(*container);
        UserStateScope scope;
        scope.sourceIds = co_await listing;
        // For other profiles maxAge stays unset, which means that no age limit is passed on.
        if (profile.isKids())
            scope.maxAge = profile.kidsAge();
        co_return scope;
    };
    // The row is taken by value because the coroutine waits for the profile before it uses it; a
    // reference could dangle by then.
    readers.resolveTmdb = [container](LocalChannel row) -> QCoro::Task<std::optional<qint64>> {
        // Client and repository are held in this frame, since liveResolveTmdb() gets them
        // dereferenced and may still be running after a suspension.
        const auto client = container->read(apiClientProvider);
        const auto channels = container->read(localChannelRepositoryProvider);
        auto profiling = container->future(currentProfileProvider);
        const Profile profile = co_await profiling;
        auto resolving = liveResolveTmdb(*client, *channels, profile.id(), std::move(row));
        co_return co_await resolving;
    };
    // Goes through the container, so a page loaded this way does not recompute when the detail
    // JSON changes.
    readers.detail = [container](DetailKey key) { return container->future(detailProvider(key)); };
    return readers;
}

}  // namespace

const Family<QString, Provider<ChannelDetail>> channelDetailProvider(
    "channelDetailProvider",
    [](Ref& ref, const QString& channelId) -> QCoro::Task<ChannelDetail> {
        auto loading = loadChannelDetail(detailReaders(ref), channelId);
        co_return co_await loading;
    },
    Lifetime::KeepAlive);

const Family<DetailKey, Provider<ChannelDetail>> tmdbDetailProvider(
    "tmdbDetailProvider",
    [](Ref& ref, const DetailKey& key) -> QCoro::Task<ChannelDetail> {
        Ref* self = &ref;
        // Unlike the container read in detailReaders(), this one watches, so invalidating the
        // title's JSON recomputes the page too. It uses the Ref of this computation and must not
        // be kept beyond it.
        auto watchDetail = [self](DetailKey wanted) { return self->watchFuture(detailProvider(wanted)); };
        auto loading = loadTmdbDetail(detailReaders(ref), key, watchDetail);
        co_return co_await loading;
    },
    Lifetime::KeepAlive);

const Family<DetailKey, Provider<QJsonObject>> detailProvider(
    "detailProvider",
    [](Ref& ref, const DetailKey& key) -> QCoro::Task<QJsonObject> {
        const auto client = ref.read(apiClientProvider);
        const auto cache = ref.read(localDetailCacheRepositoryProvider);
        // Read and not watched: a switch of profile does not by itself load the title again. The
        // profile id is only needed for the request made here.
        auto profiling = ref.readFuture(currentProfileProvider);
        const Profile profile = co_await profiling;
        auto loading = loadDetailJson(*client, *cache, profile.id(), key);
        co_return co_await loading;
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<ChannelQualityVariants>> channelQualityVariantsProvider(
    "channelQualityVariantsProvider",
    [](Ref& ref, const QString& channelId) -> QCoro::Task<ChannelQualityVariants> {
        ProviderContainer* container = &ref.container();
        const auto channels = ref.read(localChannelRepositoryProvider);
        const auto categories = ref.read(localCategoryRepositoryProvider);
        // The source ids come through the container and add no dependency. The two hidden sets
        // below are watched, so hiding a channel or a category builds the list again.
        auto listing = detailProfileSourceIds(*container);
        const QStringList sourceIds = co_await listing;
        // If a hidden set fails to load it counts as empty: the copies are still listed, without
        // that filter.
        auto hiddenChannels = detailGuardedRead(ref, hiddenChannelIdsProvider);
        const QSet<QString> hiddenIds = co_await hiddenChannels;
        auto hiddenNames = detailGuardedRead(ref, hiddenCategoryNamesProvider);
        const QSet<QString> hiddenCategoryNames = co_await hiddenNames;
        auto building = channelQualityVariants(*channels, *categories, channelId, sourceIds, hiddenIds,
                                               hiddenCategoryNames);
        co_return co_await building;
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<QList<QualityVariant>>> playerQualityVariantsProvider(
    "playerQualityVariantsProvider",
    [](Ref& ref, const QString& channelId) -> QCoro::Task<QList<QualityVariant>> {
        ProviderContainer* container = &ref.container();
        const auto channels = ref.read(localChannelRepositoryProvider);
        auto listing = resolveSourcesImmediately(*container);
        const QList<Source> sources = co_await listing;
        // Source id to display name. No hidden channels or category names are passed here, unlike
        // for the detail page's list.
        QHash<QString, QString> names;
        for (const Source& source : sources)
            names.insert(source.id(), source.name());
        auto building = playerQualityVariants(*channels, channelId, names);
        co_return co_await building;
    },
    Lifetime::KeepAlive);

const Family<QString, AsyncNotifierProvider<EpisodesNotifier>> episodesProvider(
    "episodesProvider",
    [](Ref& ref, const QString& channelId) {
        ProviderContainer* container = &ref.container();
        EpisodesDependencies deps;
        deps.channels = ref.read(localChannelRepositoryProvider);
        deps.panel = ref.read(providerHttpClientProvider);
        deps.backend = ref.read(apiClientProvider);
        // Asked for at the time of a call, so the notifier works with the profile that is current
        // then and not with the one at its creation.
        deps.profileId = [container]() -> QCoro::Task<QString> {
            auto profiling = container->future(currentProfileProvider);
            const Profile profile = co_await profiling;
            co_return profile.id();
        };
        const auto builder = ref.read(xtreamUrlBuilderProvider);
        // The lambda holds its own copy of the builder pointer, because it is called after this
        // factory has returned.
        deps.credentials = [builder](QString profileId, QString sourceId) {
            return builder->getCredentials(std::move(profileId), std::move(sourceId));
        };
        return std::make_unique<EpisodesNotifier>(std::move(deps), channelId);
    },
    Lifetime::KeepAlive);

namespace {

// The constant exists for its initialiser, which registers the callbacks during static
// initialisation. Channel pages, detail page copies and episodes are registered; the two families
// keyed by TMDB title and the player's copies are not.
const bool kDetailFamiliesAccountBound = [] {
    addAccountBoundFamily([](ProviderContainer& c) { channelDetailProvider.invalidateAll(c); });
    addAccountBoundFamily([](ProviderContainer& c) { channelQualityVariantsProvider.invalidateAll(c); });
    addAccountBoundFamily([](ProviderContainer& c) { episodesProvider.invalidateAll(c); });
    return true;
}();

}  // namespace

}  // namespace tavix
