/*
 * Loads the current profile's source list and builds the derived holders, sync actions and boot
 * sync around it. The list comes from the network with a persisted copy as fallback; small holders
 * watch it for names, a signature and a syncing flag, and while that flag is set a timer keeps
 * invalidating the list. User-driven and boot syncs go through the same runner, but each gets its
 * own actions object. After a sync, affected holders are invalidated by name through a
 * process-wide registry, so each must be registered under exactly the name used in the lists
 * below.
 */
#include "providers/source_providers.h"

#include <QJsonArray>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/profiles/current_profile_resolution.h"
#include "core/sources/catalogue_freshness_service.h"
#include "core/sources/profile_sync_tracker.h"
#include "core/sources/source_list_cache.h"
#include "core/startup/startup_cache.h"
#include "core/telemetry/telemetry.h"
#include "core/xtream/xtream_client.h"
#include "models/json_read_error.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/epg_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/swr.h"
#include "providers/sync_providers.h"

namespace tavix {

namespace {

// Sync failures the actions judge unexpected go to the crash reports.
QCoro::Task<void> reportSyncFailure(std::exception_ptr error, QString hint) {
    // Nothing is awaited here: the report is handed over and the task ends at once.
    Telemetry::captureException(std::move(error), {}, std::move(hint));
    co_return;
}

// The "sources" list of a backend reply; one malformed element fails it all.
QList<Source> sourcesFromReply(const QJsonValue& body) {
    const QJsonValue list = body.toObject().value(QLatin1String("sources"));
    // A reply without the key fails here too, since a missing value is not an array. An empty
    // array passes and gives an empty list, so "no sources" and "bad reply" stay distinct.
    if (!list.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, QStringLiteral("sources"),
                            QStringLiteral("not a list"));
    QList<Source> sources;
    int index = 0;
    for (const QJsonValue& value : list.toArray()) {
        // The path names the element by its zero-based place, "sources[0]" for the first, and is
        // handed on to the parser so that it can place its own errors.
        const QString path = QStringLiteral("sources[%1]").arg(index++);
        if (!value.isObject())
            throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("not an object"));
        sources.append(Source::fromJson(value.toObject(), path));
    }
    return sources;
}

// The list the holder has, for the derived holders: the previous one while it
// reloads, none before the first or after a failure.
std::optional<QList<Source>> currentList(Ref& ref) {
    // Watching on behalf of the caller makes each holder that uses this helper recompute when the
    // source list changes.
    const AsyncValue<QList<Source>> state = ref.watch(sourcesProvider);
    if (state.hasError() || !state.hasValue())
        return std::nullopt;
    return state.value();
}

// Reads without watching, so asking for the id creates no dependency. A profile that is still
// loading for the first time or has failed gives no id.
std::optional<QString> knownProfileId(ProviderContainer& container) {
    const AsyncValue<Profile> current = container.read(currentProfileProvider);
    if (current.hasError() || !current.hasValue())
        return std::nullopt;
    return current.value().id();
}

// The functions take the container as an argument because one registry serves every container in
// the process.
struct CatalogueRegistry {
    QHash<QString, std::function<void(ProviderContainer&)>> invalidators;
};

CatalogueRegistry& catalogueRegistry() {
    // A function-local static is built on first use, so registrations made during static
    // initialisation of other files find it ready, whatever order those files are initialised in.
    static CatalogueRegistry registry;
    return registry;
}

}  // namespace

// ---- the source list ----------------------------------------------------------------

const Provider<QList<Source>> sourcesProvider(
    "sourcesProvider",
    [](Ref& ref) -> QCoro::Task<QList<Source>> {
        ProviderContainer* container = &ref.container();
        const auto tokens = ref.read(tokenStorageProvider);
        // C++ forbids co_await inside a catch handler, and the fallback has to await the persisted
        // copy. The handler therefore only stores the exception, and the recovery runs after it.
        std::exception_ptr failure;
        try {
            // Watching both the client and the profile makes a replaced client or a profile switch
            // load the list again.
            const auto client = ref.watch(apiClientProvider);
            auto waiting = ref.watchFuture(currentProfileProvider);
            const Profile profile = co_await waiting;
            const QString profileId = profile.id();

            auto reading = readSourcesCache(tokens, profileId);
            const std::optional<QList<Source>> persisted = co_await reading;
            // Source lists carry provider passwords and never enter the
            // response cache, so every reload, the polling's included, asks
            // the network. A persisted copy to fall back on buys short waits.
            RequestOptions options;
            // An empty persisted list does not shorten the waits: there would be nothing useful to
            // show if the request were cut off after a second.
            if (persisted && !persisted->isEmpty()) {
                options.connectTimeout = std::chrono::seconds(1);
                options.receiveTimeout = std::chrono::seconds(1);
            }
            auto request =
                client->get(QStringLiteral("/profiles/%1/sources").arg(pathSegment(profileId)), options);
            const HttpResponse response = co_await request;
            // Parsed before the write below, so a malformed reply throws first and leaves the
            // earlier persisted copy as it was for the fallback.
            QList<Source> sources = sourcesFromReply(response.json);
            auto writing = writeSourcesCache(tokens, profileId, sources);
            co_await writing;
            co_return sources;
        } catch (...) {
            failure = std::current_exception();
        }
        // Having no profile is an expected state and is not logged; it still goes through the
        // fallback and the rethrow below.
        if (!isNoProfileError(failure))
            diag("SOURCES") << "ERROR:" << SourceActions::errorText(failure);
        // The id is looked up afresh because the one above belongs to the try block and may never
        // have been reached, for instance when waiting for the profile failed.
        if (const auto profileId = knownProfileId(*container)) {
            auto reading = readSourcesCache(tokens, *profileId);
            // Unlike the choice of timeouts above, an empty copy counts here: it is a valid stored
            // answer, and returning it hides the failure from listeners.
            if (const std::optional<QList<Source>> persisted = co_await reading)
                co_return *persisted;
        }
        // With no known profile or no stored copy, the first failure is what listeners get, not a
        // later one from the fallback.
        std::rethrow_exception(failure);
    },
    Lifetime::KeepAlive);

const Provider<QList<Source>> userSourcesProvider(
    "userSourcesProvider",
    [](Ref& ref) -> QCoro::Task<QList<Source>> {
        const auto client = ref.watch(apiClientProvider);
        auto fetching = swr(ref, client, QStringLiteral("/users/me/sources"));
        const HttpResponse response = co_await fetching;
        co_return sourcesFromReply(response.json);
    },
    Lifetime::KeepAlive);

const ValueProvider<bool> hasMultipleSourcesProvider("hasMultipleSourcesProvider", [](Ref& ref) {
    const auto list = currentList(ref);
    if (!list)
        return false;
    // Only active sources count, so two sources with one switched off give false. A missing list
    // gives false as well.
    return std::count_if(list->cbegin(), list->cend(), [](const Source& s) { return s.isActive(); }) > 1;
});

const ValueProvider<QHash<QString, QString>> sourceNameMapProvider("sourceNameMapProvider", [](Ref& ref) {
    QHash<QString, QString> names;
    if (const auto list = currentList(ref)) {
        // Inactive sources are included, so their names can still be resolved. Should an id occur
        // twice, the later name wins.
        for (const Source& source : *list)
            names.insert(source.id(), source.name());
    }
    return names;
});

// A short text that identifies the active catalogues: active sources "b" at version 3 and "a"
// without a version give "a:0|b:3". A rename or a switched-off source's new version leaves it
// unchanged. With no list or no active source it is empty.
const ValueProvider<QString> sourceSignatureProvider("sourceSignatureProvider", [](Ref& ref) {
    QStringList parts;
    if (const auto list = currentList(ref)) {
        for (const Source& source : *list) {
            if (source.isActive())
                parts << QStringLiteral("%1:%2").arg(source.id()).arg(source.catalogVersion().value_or(0));
        }
    }
    // Sorting makes the text independent of the order in which the backend lists the sources.
    parts.sort();
    return parts.join(QLatin1Char('|'));
});

const ValueProvider<bool> anySourceActivelySyncingProvider("anySourceActivelySyncingProvider", [](Ref& ref) {
    const auto list = currentList(ref);
    if (!list)
        return false;
    // A content sync always counts, but a TMDB sync only until its first match is done. A source
    // whose TMDB sync is still running after that gives false and does not keep the polling alive.
    return std::any_of(list->cbegin(), list->cend(), [](const Source& source) {
        return source.contentSyncInProgress() ||
               (source.tmdbSyncInProgress() && !source.tmdbInitialMatchDone());
    });
});

const ValueProvider<bool> sourcesPollingProvider("sourcesPollingProvider", [](Ref& ref) {
    const bool syncing = ref.watch(anySourceActivelySyncingProvider);
    // This closes a loop: the timer invalidates the source list, the reloaded list updates the
    // syncing flag, and the flag rebuilds this holder. Once no source is syncing, the old timer is
    // cancelled through onDispose and no new one is made.
    if (syncing) {
        ProviderContainer* container = &ref.container();
        auto timer = std::make_shared<TimerHandle>(
            ref.clock().every(kSourcesPollInterval, [container] { container->invalidate(sourcesProvider); }));
        // The dispose callback shares the handle, which keeps the timer reachable after this
        // function returns. Without the cancel, each rebuild would leave another timer polling.
        ref.onDispose([timer] { timer->cancel(); });
    }
    return syncing;
});

const Family<QString, Provider<SourceStats>> localSourceStatsProvider(
    "localSourceStatsProvider",
    [](Ref& ref, const QString& key) -> QCoro::Task<SourceStats> {
        // Copied into the coroutine frame, because the key arrives by reference and the caller's
        // object need not live until the body resumes after an await. The families below do the
        // same.
        const QString sourceId = key;
        const auto channels = ref.watch(localChannelRepositoryProvider);
        auto reading = channels->typeBreakdown(sourceId);
        co_return SourceStats::fromBreakdown(co_await reading);
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<std::optional<QDateTime>>> deviceLastSyncedProvider(
    "deviceLastSyncedProvider",
    [](Ref& ref, const QString& key) -> QCoro::Task<std::optional<QDateTime>> {
        const QString sourceId = key;
        const auto states = ref.watch(localSourceSyncStateRepositoryProvider);
        auto reading = states->byId(sourceId);
        const std::optional<LocalSourceSyncState> row = co_await reading;
        // A source with no sync row on this device gives an empty date, not an error.
        co_return row ? row->lastSyncAt : std::nullopt;
    },
    Lifetime::KeepAlive);

const Family<QString, Provider<XtreamAccountInfo>> xtreamAccountInfoProvider(
    "xtreamAccountInfoProvider",
    [](Ref& ref, const QString& key) -> QCoro::Task<XtreamAccountInfo> {
        const QString sourceId = key;
        const auto http = ref.read(providerHttpClientProvider);
        const auto clock = ref.read(clockProvider);
        // Watching the actions ties the account info to the current profile: when the actions are
        // rebuilt for another profile, the credentials are read again through them. A failure in
        // any of the awaited steps becomes this holder's error.
        auto waiting = ref.watchFuture(sourceActionsProvider);
        const auto actions = co_await waiting;
        auto reading = actions->getXtreamCredentials(sourceId);
        const SourceXtreamCredentials credentials = co_await reading;
        // The client lives in the coroutine frame, so it stays valid until the reply has arrived.
        XtreamClient client(credentials.xtreamHost, credentials.xtreamUsername, credentials.xtreamPassword,
                            http, clock);
        auto authenticating = client.authenticate();
        const QJsonObject reply = co_await authenticating;
        co_return XtreamAccountInfo::fromJson(reply);
    },
    Lifetime::KeepAlive);

// Gives the best list available without waiting for the network: first the holder's value, then
// the persisted copy, then an empty list. An empty list counts as nothing at the first two stages.
// A value left from before a failed reload is still accepted here, whereas currentList() rejects
// it.
QCoro::Task<QList<Source>> resolveSourcesImmediately(ProviderContainer& container) {
    const AsyncValue<QList<Source>> state = container.read(sourcesProvider);
    if (state.hasValue() && !state.value().isEmpty())
        co_return state.value();
    if (const auto profileId = knownProfileId(container)) {
        const auto tokens = container.read(tokenStorageProvider);
        auto reading = readSourcesCache(tokens, *profileId);
        const std::optional<QList<Source>> persisted = co_await reading;
        if (persisted && !persisted->isEmpty())
            co_return *persisted;
    }
    co_return QList<Source>();
}

// ---- source operations and sync -----------------------------------------------------

const ValueProvider<std::shared_ptr<SourceSyncRunner>> sourceSyncRunnerProvider(
    "sourceSyncRunnerProvider", [](Ref& ref) {
        const auto coordinator = ref.watch(syncCoordinatorProvider);
        const auto engine = ref.watch(syncOrchestratorV3Provider);
        // The closure shares ownership of the coordinator, so it stays alive as long as the runner
        // can start a sync.
        auto runner = std::make_shared<SourceSyncRunner>(
            [coordinator](QString sourceId, std::optional<CancelToken> cancel, QString profileId) {
                return coordinator->syncOne(std::move(sourceId), std::move(cancel), std::move(profileId));
            });
        // Progress from the engine is republished by the runner. As the runner is the receiver,
        // the connection ends with it and a rebuilt runner starts with a fresh one.
        QObject::connect(engine.get(), &SyncOrchestratorV3::progress, runner.get(),
                         &SourceSyncRunner::publish);
        return runner;
    });

const ValueProvider<SourceGuideRefresh> sourceGuideRefreshProvider(
    "sourceGuideRefreshProvider", [](Ref& ref) {
        const auto service = ref.watch(localEpgRefreshServiceProvider);
        return SourceGuideRefresh(
            [service](QString sourceId, QString profileId, bool force) -> QCoro::Task<void> {
                // The frame keeps the refresher alive for the run it starts.
                const auto refresher = service;
                auto refreshing = refresher->refreshIfNeeded(sourceId, profileId, force);
                co_await refreshing;
            });
    });

const Provider<std::shared_ptr<SourceActions>> sourceActionsProvider(
    "sourceActionsProvider",
    [](Ref& ref) -> QCoro::Task<std::shared_ptr<SourceActions>> {
        // The actions are bound to one profile id; watching the profile builds a new object after
        // a switch instead of changing the old one.
        auto waiting = ref.watchFuture(currentProfileProvider);
        const Profile profile = co_await waiting;
        const QString profileId = profile.id();
        // Stops before any request can be built from a malformed id. The holder then carries the
        // error, and the sync controller below gets null in place of actions.
        if (!isValidProfileId(profileId))
            throw std::logic_error(QStringLiteral("Invalid profile id: \"%1\"").arg(profileId).toStdString());
        SourceActions::Dependencies deps;
        deps.api = ref.read(apiClientProvider);
        deps.profileId = profileId;
        deps.runner = ref.read(sourceSyncRunnerProvider);
        const SourceGuideRefresh refresh = ref.read(sourceGuideRefreshProvider);
        // The guide refresh after a sync is forced (true), while the boot sync passes false. The
        // profile id is the one these actions were built for, even if the user has switched
        // profile by the time the sync ends.
        deps.onSynced = [refresh, profileId](QString sourceId) { return refresh(sourceId, profileId, true); };
        deps.captureException = reportSyncFailure;
        co_return std::make_shared<SourceActions>(std::move(deps));
    },
    Lifetime::KeepAlive);

const NotifierProvider<ActiveSyncProgressNotifier> activeSyncProgressProvider(
    "activeSyncProgressProvider", [](Ref&) { return std::make_unique<ActiveSyncProgressNotifier>(); });

const Family<QString, ValueProvider<std::optional<SyncProgress>>> activeSyncForSourceProvider(
    "activeSyncForSourceProvider", [](Ref& ref, const QString& sourceId) -> std::optional<SyncProgress> {
        // The whole progress map is watched, so a change for any source runs this again; the
        // result is still only this source's entry, or nothing when it has none.
        const auto progress = ref.watch(activeSyncProgressProvider);
        const auto it = progress.constFind(sourceId);
        if (it == progress.cend())
            return std::nullopt;
        return *it;
    });

const ValueProvider<std::shared_ptr<SourceSyncController>> sourceSyncControllerProvider(
    "sourceSyncControllerProvider", [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        auto* progress = &ref.notifier(activeSyncProgressProvider);
        // The actions are looked up at each call and not captured, so the controller follows a
        // profile switch without being rebuilt. It gets null while they are loading for the first
        // time or have failed.
        return std::make_shared<SourceSyncController>(
            [container]() -> std::shared_ptr<SourceActions> {
                const auto state = container->read(sourceActionsProvider);
                if (state.hasError() || !state.hasValue())
                    return nullptr;
                return state.value();
            },
            progress);
    });

// ---- boot sync --------------------------------------------------------------------

const NotifierProvider<BootSyncStateNotifier> bootSyncStateProvider("bootSyncStateProvider", [](Ref& ref) {
    // The hooks below capture the container and read from it when they are called, so a boot sync
    // works with the services and the profile of that moment. They keep a plain pointer, so the
    // container has to outlive them.
    ProviderContainer* container = &ref.container();
    BootSyncDependencies deps;
    deps.clock = ref.read(clockProvider);
    deps.loadSources = [container]() -> QCoro::Task<QList<Source>> {
        // Waits for the list to finish loading, unlike resolveSourcesImmediately(), which settles
        // for what is at hand. A failed load throws into the boot sync.
        auto waiting = container->future(sourcesProvider);
        co_return co_await waiting;
    };
    deps.loadProfileId = [container]() -> QCoro::Task<QString> {
        auto waiting = container->future(currentProfileProvider);
        const Profile profile = co_await waiting;
        co_return profile.id();
    };
    deps.readSyncStates = [container]() -> QCoro::Task<QHash<QString, LocalSourceSyncState>> {
        const auto states = container->read(localSourceSyncStateRepositoryProvider);
        auto reading = states->getAllAsMap();
        co_return co_await reading;
    };
    deps.markError = [container](QString sourceId, QString message) -> QCoro::Task<void> {
        const auto states = container->read(localSourceSyncStateRepositoryProvider);
        auto marking = states->markError(sourceId, message);
        co_await marking;
    };
    deps.tracker = std::make_shared<ProfileSyncTracker>(ref.read(preferenceStoreProvider));
    // Built for the profile id the boot sync passes in, not through sourceActionsProvider. No
    // onSynced hook is set, so these actions do not force a guide refresh after each source; the
    // boot sync has guideRefresher for its guides.
    deps.makeActions = [container](QString profileId) {
        SourceActions::Dependencies actions;
        actions.api = container->read(apiClientProvider);
        actions.profileId = profileId;
        actions.runner = container->read(sourceSyncRunnerProvider);
        actions.captureException = reportSyncFailure;
        return std::make_shared<SourceActions>(std::move(actions));
    };
    deps.clearResponseCache = [container]() -> QCoro::Task<void> {
        const auto cache = container->read(cacheServiceProvider);
        auto clearing = cache->clear();
        co_await clearing;
    };
    deps.invalidateAfterGate = [container] { invalidateAfterBootSync(*container); };
    // A factory: the refresh function is read when the boot sync asks for it and then kept by the
    // returned closure, which fixes force to false.
    deps.guideRefresher = [container] {
        const SourceGuideRefresh refresh = container->read(sourceGuideRefreshProvider);
        return BootSyncDependencies::GuideRefresh(
            [refresh](QString sourceId, QString profileId) { return refresh(sourceId, profileId, false); });
    };
    // A guarded pointer, since the tracker may be destroyed before the notifier; from then on the
    // player counts as inactive.
    QPointer<AppLifecycleTracker> lifecycle = ref.read(appLifecycleTrackerProvider);
    deps.isPlayerActive = [lifecycle] { return lifecycle && lifecycle->playerActive(); };

    auto notifier = std::make_unique<BootSyncStateNotifier>(std::move(deps));
    if (lifecycle) {
        // The notifier is the receiver, so the connection is dropped when it is destroyed.
        QObject::connect(lifecycle.data(), &AppLifecycleTracker::playerActiveChanged, notifier.get(),
                         &BootSyncStateNotifier::onPlayerActivityChanged);
    }

    // A sign-out ends this account's boot sync: the next account signed in
    // during the same run gets one of its own.
    auto signedIn = std::make_shared<bool>(container->read(authProvider).isAuthenticated());
    // The previous sign-in state is kept because only the change from signed in to signed out
    // should reset. A start without stored tokens goes from checking to unauthenticated and resets
    // nothing.
    auto subscription =
        std::make_shared<ProviderSubscription>(container->listen(authProvider, [container, signedIn] {
            const AuthState auth = container->read(authProvider);
            const bool wasSignedIn = *signedIn;
            *signedIn = auth.isAuthenticated();
            if (wasSignedIn && auth.status() == AuthStatus::Unauthenticated)
                container->notifier(bootSyncStateProvider).resetForSignOut();
        }));
    // The subscription belongs to the container, not to the notifier, so it must be closed here;
    // otherwise a rebuilt holder would leave the old callback listening as well.
    ref.onDispose([subscription] { subscription->close(); });
    return notifier;
});

const Provider<bool> bootSyncTriggerProvider(
    "bootSyncTriggerProvider",
    [](Ref& ref) -> QCoro::Task<bool> {
        auto& notifier = ref.notifier(bootSyncStateProvider);
        auto running = notifier.run();
        co_await running;
        // The value only says that the run has ended; how it went is held by
        // bootSyncStateProvider.
        co_return true;
    },
    Lifetime::KeepAlive);

const ValueProvider<bool> bootSyncCompletedProvider("bootSyncCompletedProvider", [](Ref& ref) {
    return isBootSyncCompleted(ref.watch(bootSyncStateProvider));
});

// ---- what a catalogue change recomputes ---------------------------------------------

void registerCatalogueHolder(const QString& name, std::function<void(ProviderContainer&)> invalidate) {
    // Inserting under a name already in use replaces the earlier function, so a holder registered
    // twice is still invalidated once.
    catalogueRegistry().invalidators.insert(name, std::move(invalidate));
}

void registerCatalogueHolder(const ProviderBase& holder) {
    // The closure keeps a reference to the holder and the registry is never emptied here, so pass
    // only holders that live as long as the process, such as the global ones.
    registerCatalogueHolder(holder.name(),
                            [&holder](ProviderContainer& container) { container.invalidate(holder); });
}

// The names are looked up as plain text. An entry with brackets stands for one member of a family
// and needs a registration under exactly that text, "(movie)" included.
QStringList catalogueViewHolders() {
    return {
        QStringLiteral("catalogueProvider"),
        QStringLiteral("moviesCatalogueProvider"),
        QStringLiteral("seriesCatalogueProvider"),
        QStringLiteral("liveCatalogueProvider"),
        QStringLiteral("recentlyAddedMoviesProvider"),
        QStringLiteral("recentlyAddedSeriesProvider"),
        QStringLiteral("popularMoviesProvider"),
        QStringLiteral("popularSeriesProvider"),
        QStringLiteral("recommendationsProvider"),
        QStringLiteral("recommendationsForTypeProvider(movie)"),
        QStringLiteral("recommendationsForTypeProvider(series)"),
    };
}

// Puts the source list first, then the 11 catalogue views and the 6 hidden-item and category
// holders, 18 names in all. The steps made from it keep this order.
QStringList catalogueHoldersAfterExternalSync() {
    QStringList names{QStringLiteral("sourcesProvider")};
    names << catalogueViewHolders();
    names << QStringList{
        QStringLiteral("hiddenChannelIdsProvider"),    QStringLiteral("hiddenCategoriesProvider"),
        QStringLiteral("hiddenCategoryIdsProvider"),   QStringLiteral("hiddenCategoryLocalIdsProvider"),
        QStringLiteral("hiddenCategoryNamesProvider"), QStringLiteral("allCategoriesProvider"),
    };
    return names;
}

// Covers the 18 names of the external-sync list plus browseProvider, genresProvider and
// platformProvidersProvider, 21 in all. The names are written out here and not shared, so a new
// catalogue view has to be added to both lists.
QStringList catalogueHoldersAfterBootSync() {
    return {
        QStringLiteral("sourcesProvider"),
        QStringLiteral("catalogueProvider"),
        QStringLiteral("moviesCatalogueProvider"),
        QStringLiteral("seriesCatalogueProvider"),
        QStringLiteral("liveCatalogueProvider"),
        QStringLiteral("browseProvider"),
        QStringLiteral("recentlyAddedMoviesProvider"),
        QStringLiteral("recentlyAddedSeriesProvider"),
        QStringLiteral("popularMoviesProvider"),
        QStringLiteral("popularSeriesProvider"),
        QStringLiteral("genresProvider"),
        QStringLiteral("platformProvidersProvider"),
        QStringLiteral("recommendationsProvider"),
        QStringLiteral("recommendationsForTypeProvider(movie)"),
        QStringLiteral("recommendationsForTypeProvider(series)"),
        QStringLiteral("hiddenChannelIdsProvider"),
        QStringLiteral("hiddenCategoriesProvider"),
        QStringLiteral("hiddenCategoryIdsProvider"),
        QStringLiteral("hiddenCategoryLocalIdsProvider"),
        QStringLiteral("hiddenCategoryNamesProvider"),
        QStringLiteral("allCategoriesProvider"),
    };
}

// Names returned here may lack a registration without being logged. While the list is empty, every
// unregistered name is reported.
QStringList catalogueHoldersNotBuiltYet() {
    return {};
}

// Turns names into steps without running any, in the order given, and leaves out names that have
// no registration. The steps refer to the container, so it has to outlive them.
QList<std::function<void()>> catalogueInvalidations(ProviderContainer& container, const QStringList& names) {
    QList<std::function<void()>> steps;
    for (const QString& name : names) {
        // The source list is defined in this file and handled directly, so it needs no entry in
        // the registry.
        if (name == QLatin1String("sourcesProvider")) {
            steps.append([&container] { container.invalidate(sourcesProvider); });
            continue;
        }
        const auto it = catalogueRegistry().invalidators.constFind(name);
        if (it == catalogueRegistry().invalidators.cend()) {
            // A misspelt or forgotten registration would leave a view stale
            // after every sync: say so.
            if (!catalogueHoldersNotBuiltYet().contains(name))
                diag("SYNC") << "no catalogue holder is registered as" << name;
            continue;
        }
        // Copied out of the registry, so a later registration that replaces the entry or makes the
        // hash grow cannot affect a step already built.
        const auto invalidate = *it;
        steps.append([&container, invalidate] { invalidate(container); });
    }
    return steps;
}

void invalidateAfterBootSync(ProviderContainer& container) {
    // The steps are built anew for each boot sync, so a holder registered since the last one is
    // included.
    for (const auto& step : catalogueInvalidations(container, catalogueHoldersAfterBootSync())) {
        try {
            step();
        } catch (...) {
            // One holder that cannot recompute must not keep the others stale.
        }
    }
}

// The profile id and the source list are taken by value and so live in this coroutine's frame for
// the whole check. The container is only referred to and must outlive the check, because the hooks
// read from it later.
QCoro::Task<void> checkCatalogueFreshness(ProviderContainer& container, std::function<bool()> isViewAlive,
                                          QString profileId, QList<Source> sources) {
    ProviderContainer* scope = &container;
    CatalogueFreshnessService::ViewHooks hooks;
    hooks.isViewAlive = std::move(isViewAlive);
    hooks.clearResponseCache = [scope]() -> QCoro::Task<void> {
        const auto cache = scope->read(cacheServiceProvider);
        auto clearing = cache->clear();
        co_await clearing;
    };
    // Looked up before the check begins, so a holder registered while it runs is not among the
    // steps of this check.
    hooks.invalidations = catalogueInvalidations(container, catalogueHoldersAfterExternalSync());
    hooks.reevaluateBootSync = [scope] {
        // Started on its own and not awaited, so the check can finish while the boot sync is still
        // being evaluated again.
        spawn(scope->notifier(bootSyncStateProvider).reevaluate(), QStringLiteral("boot-sync re-evaluation"));
    };
    auto checking =
        CatalogueFreshnessService::instance().checkForExternalSync(std::move(hooks), profileId, sources);
    co_await checking;
}

}  // namespace tavix
