/*
 * Reads the watch history from the backend and keeps what is derived from it. The whole list and
 * the continue-watching list share one loader, which waits for the boot-sync gate and then the
 * profile before it fetches. The recent list and the lookup maps watch the whole list and send no
 * request themselves. Progress of single items and of episode batches is fetched separately by
 * key. Each loaded whole list is also offered to the watch-next hook.
 */
#include "providers/history_providers.h"

#include <QJsonObject>
#include <QUrl>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/history/history_identity.h"
#include "core/history/history_lists.h"
#include "core/history/history_loader.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "data/local/user_state_hydration.h"
#include "models/json_read_error.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/database_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// Virtual rows resolve only within the profile's own sources and its kids
// rule, so another profile's titles never surface in this history.
QCoro::Task<VirtualHistoryResolver> virtualResolverFor(ProviderContainer& container,
                                                       std::optional<qint64> kidsAge) {
    auto listing = resolveSourcesImmediately(container);
    const QList<Source> sources = co_await listing;
    UserStateScope scope;
    for (const Source& source : sources)
        scope.sourceIds.append(source.id());
    scope.maxAge = kidsAge;
    const auto channels = container.read(localChannelRepositoryProvider);
    const auto detailCache = container.read(localDetailCacheRepositoryProvider);
    const auto clock = container.sharedClock();
    // Everything is captured by value because the resolver is called after this coroutine has
    // ended and its locals are gone. The scope is a snapshot: a source added later counts from the
    // next load on.
    co_return [channels, detailCache, clock, scope](VirtualHistoryRef ref) {
        return resolveVirtualUserStateChannel(*channels, *detailCache, ref.sourceId, ref.sourceLocalRef,
                                              ref.tmdbId, ref.contentType, std::nullopt, scope, clock);
    };
}

// The order matters: the gate holds back the backend read until the boot sync is through, and the
// profile gives both the request path and the moment at which the kids age is taken. The client,
// the gate and the profile are watched, so a change of one of them loads the list again; the
// sources are resolved once per load and not watched here.
QCoro::Task<QList<WatchHistoryItem>> loadHistory(Ref& ref, HistoryListKind kind) {
    ProviderContainer* container = &ref.container();
    const auto client = ref.watch(apiClientProvider);
    auto gate = ref.watchFuture(historyBootSyncGateProvider);
    co_await gate;
    auto waiting = ref.watchFuture(currentProfileProvider);
    const Profile profile = co_await waiting;
    auto resolving = virtualResolverFor(*container, currentKidsAge(*container));
    VirtualHistoryResolver resolver = co_await resolving;
    auto fetching = fetchWatchHistory(client, profile.id(), kind, std::move(resolver));
    QList<WatchHistoryItem> items = co_await fetching;
    co_return items;
}

// Loading and error states are flattened to a plain list, so the derived providers need no
// handling for them.
QList<WatchHistoryItem> loadedHistory(Ref& ref) {
    const AsyncValue<QList<WatchHistoryItem>> state = ref.watch(watchHistoryProvider);
    return state.valueOrNull().value_or(QList<WatchHistoryItem>());
}

// An array, a null or an empty reply throws instead of passing as a record without fields, so the
// provider ends in an error and shows no false zero progress.
QJsonObject replyObject(const HttpResponse& response) {
    if (!response.json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("not an object"));
    return response.json.toObject();
}

}  // namespace

const Provider<bool> historyBootSyncGateProvider(
    "historyBootSyncGateProvider",
    [](Ref& ref) -> QCoro::Task<bool> {
        // The flag is watched, so the gate is evaluated again when it flips. The result is true in
        // both branches; what counts for the waiting loader is when it completes. A failure of the
        // trigger is thrown on to the loader.
        if (ref.watch(bootSyncCompletedProvider))
            co_return true;
        auto running = ref.watchFuture(bootSyncTriggerProvider);
        co_await running;
        co_return true;
    },
    Lifetime::KeepAlive);

const Provider<QList<WatchHistoryItem>> watchHistoryProvider(
    "watchHistoryProvider", [](Ref& ref) { return loadHistory(ref, HistoryListKind::Whole); },
    Lifetime::KeepAlive);

const Provider<QList<WatchHistoryItem>> continueWatchingProvider(
    "continueWatchingProvider", [](Ref& ref) { return loadHistory(ref, HistoryListKind::ContinueWatching); },
    Lifetime::KeepAlive);

const ValueProvider<QList<WatchHistoryItem>> recentlyWatchedProvider("recentlyWatchedProvider", [](Ref& ref) {
    return recentlyWatchedOf(loadedHistory(ref));
});

const ValueProvider<QHash<QString, WatchHistoryItem>> watchHistoryMapProvider(
    "watchHistoryMapProvider", [](Ref& ref) { return historyByChannelId(loadedHistory(ref)); });

const ValueProvider<QHash<QString, WatchHistoryItem>> watchHistoryTmdbMapProvider(
    "watchHistoryTmdbMapProvider", [](Ref& ref) { return historyByTitleKey(loadedHistory(ref)); });

const NotifierProvider<WatchedRevision> watchedEpisodesRevisionProvider(
    "watchedEpisodesRevisionProvider", [](Ref&) { return std::make_unique<WatchedRevision>(); });

const Family<QString, Provider<ChannelProgress>> channelProgressProvider(
    "channelProgressProvider",
    [](Ref& ref, const QString& key) -> QCoro::Task<ChannelProgress> {
        // Copied because `key` is a reference and need not outlive the first suspension, while the
        // id is still needed for the request path afterwards.
        const QString channelId = key;
        // Only the dependency matters, not the value: a bump of the revision makes this member
        // fetch again.
        ref.watch(watchedEpisodesRevisionProvider);
        const auto client = ref.watch(apiClientProvider);
        const auto channels = ref.read(localChannelRepositoryProvider);
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        // Reads of one item's progress name it without a type hint.
        auto identifying = v2IdentityFor(channels, channelId);
        const QJsonObject identity = co_await identifying;
        RequestOptions options;
        // A GET has no body here, so the identity travels in the query.
        options.query = identityQuery(identity);
        auto request = client->get(
            QStringLiteral("/profiles/%1/history/%2").arg(pathSegment(profile.id()), pathSegment(channelId)),
            options);
        const HttpResponse response = co_await request;
        co_return ChannelProgress::fromJson(replyObject(response));
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<QHash<QString, BatchProgressEntry>>> batchProgressProvider(
    "batchProgressProvider",
    [](Ref& ref, const QString& key) -> QCoro::Task<QHash<QString, BatchProgressEntry>> {
        const QString ids = key;
        QHash<QString, BatchProgressEntry> entries;
        // Returns before anything is watched, so a member without ids depends on no client or
        // profile and is not built again when they change.
        if (!batchKeyHasIds(ids))
            co_return entries;
        const auto client = ref.watch(apiClientProvider);
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        RequestOptions options;
        // The key goes out as it is, empty pieces included.
        options.query.addQueryItem(QStringLiteral("ids"), ids);
        auto request =
            client->get(QStringLiteral("/profiles/%1/history/batch").arg(pathSegment(profile.id())), options);
        const HttpResponse response = co_await request;
        // A reply without "progress" yields an undefined value, which fails the check below. It is
        // not taken as "no progress yet".
        const QJsonValue progress = replyObject(response).value(QLatin1String("progress"));
        if (!progress.isObject())
            throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("progress"),
                                QStringLiteral("not an object"));
        const QJsonObject byId = progress.toObject();
        // One malformed entry fails the whole batch. The path tells which: for the id e7 the error
        // names "progress.e7".
        for (auto it = byId.constBegin(); it != byId.constEnd(); ++it) {
            const QString path = QStringLiteral("progress.") + it.key();
            if (!it.value().isObject())
                throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("not an object"));
            entries.insert(it.key(), BatchProgressEntry::fromJson(it.value().toObject(), path));
        }
        co_return entries;
    },
    Lifetime::KeepAlive);

const ValueProvider<std::shared_ptr<WatchNextService>> watchNextServiceProvider(
    "watchNextServiceProvider", [](Ref&) { return std::make_shared<WatchNextService>(); });

const ValueProvider<bool> watchNextSyncProvider("watchNextSyncProvider", [](Ref& ref) {
    const AsyncValue<QList<WatchHistoryItem>> history = ref.watch(watchHistoryProvider);
    const auto hook = ref.watch(watchNextServiceProvider);
    // Read, not watched: a player that starts or stops does not run this again by itself. A
    // history that loads during playback is skipped, and the next change of the history is the
    // next chance.
    const AppLifecycleTracker* tracker = ref.read(appLifecycleTrackerProvider);
    // Spawned because this builder is synchronous and can't await the hook.
    if (history.hasValue() && !tracker->playerActive())
        spawn(hook->syncFromHistory(history.value()), QStringLiteral("watch-next update"));
    return true;
});

// The foreground return reloads both lists, and sign-out drops them with the
// account.
const bool kHistoryHoldersRegistered = [] {
    // The recent list and the maps are not registered, as they watch the whole history and follow
    // it.
    registerCatalogueHolder(watchHistoryProvider);
    registerCatalogueHolder(continueWatchingProvider);
    addAccountBoundHolder(watchHistoryProvider);
    addAccountBoundHolder(continueWatchingProvider);
    return true;
}();

}  // namespace tavix
