/*
 * Assembles the sync engine and the holders around it. The engine is rebuilt when a watched
 * dependency changes, and the coordinator and progress throttle follow because they watch it.
 * Progress goes by signal from the engine into the throttle, whose own signal makes
 * syncProgressStreamProvider recompute and return the latest event. Apart from that, TMDB progress
 * is computed over the active sources, and ensureTmdbValidated builds a one-off validation for a
 * single channel.
 */
#include "providers/sync_providers.h"

#include "core/sync/sync_enrichment.h"
#include "core/sync/tmdb_enrichment_progress.h"
#include "core/sync/tmdb_validation.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<SyncOrchestratorV3>> syncOrchestratorV3Provider(
    "syncOrchestratorV3Provider", [](Ref& ref) {
        const auto clock = ref.watch(clockProvider);
        const auto backend = ref.watch(apiClientProvider);
        const auto provider = ref.watch(providerHttpClientProvider);
        const auto database = ref.watch(appDatabaseProvider);
        const auto channels = ref.watch(localChannelRepositoryProvider);
        const auto categories = ref.watch(localCategoryRepositoryProvider);
        const auto syncStates = ref.watch(localSourceSyncStateRepositoryProvider);

        // Initialised by position, so the arguments have to stay in the struct's member order.
        SyncEnrichment::Dependencies enrichment{backend, provider, database, channels, syncStates, clock};
        auto enricher = std::make_shared<SyncEnrichment>(enrichment);
        // The source list is read again so that the live player sees the
        // new mode without waiting for the next reload.
        // The enricher may outlive this holder (a deferred step still under
        // way when the container goes): the link ends with the holder.
        ProviderContainer* container = &ref.container();
        const QMetaObject::Connection reload =
            QObject::connect(enricher.get(), &SyncEnrichment::catchupModePersisted, enricher.get(),
                             [container] { container->invalidate(sourcesProvider); });
        ref.onDispose([reload] { QObject::disconnect(reload); });
        SyncOrchestratorV3::Dependencies deps;
        deps.backend = backend;
        deps.provider = provider;
        deps.database = database;
        deps.channels = channels;
        deps.categories = categories;
        deps.syncStates = syncStates;
        deps.clock = clock;
        deps.enrichment = enricher;
        // The configuration is watched too: changed limits take effect through a new engine, not
        // by altering the running one.
        const AppConfig& config = ref.watch(appConfigProvider);
        deps.limits.playlistMaxBytes = config.playlistMaxBytes;
        deps.limits.listingMaxBytes = config.listingMaxBytes;
        deps.limits.deadline = std::chrono::seconds(config.providerDeadlineSeconds);
        auto engine = std::make_shared<SyncOrchestratorV3>(deps);
        // The callback holds its own share of the engine, so dispose() reaches a live object even
        // if the other owners have let go.
        ref.onDispose([engine] { engine->dispose(); });
        return engine;
    });

const ValueProvider<std::shared_ptr<SyncCoordinator>> syncCoordinatorProvider(
    "syncCoordinatorProvider",
    [](Ref& ref) { return std::make_shared<SyncCoordinator>(ref.watch(syncOrchestratorV3Provider)); });

const ValueProvider<std::shared_ptr<SyncProgressThrottle>> syncProgressThrottleProvider(
    "syncProgressThrottleProvider", [](Ref& ref) {
        const auto engine = ref.watch(syncOrchestratorV3Provider);
        auto throttle = std::make_shared<SyncProgressThrottle>(ref.watch(clockProvider));
        // Qt drops this connection when either end is destroyed. A replaced engine gets a new
        // throttle, so events of the old engine do not show up as the latest of the new one.
        QObject::connect(engine.get(), &SyncOrchestratorV3::progress, throttle.get(),
                         &SyncProgressThrottle::push);
        return throttle;
    });

const ValueProvider<std::optional<SyncProgressEvent>> syncProgressStreamProvider(
    "syncProgressStreamProvider", [](Ref& ref) {
        const auto throttle = ref.watch(syncProgressThrottleProvider);
        // Serves purely as the connection's context. Deleting it on dispose removes this
        // computation's connection, so recomputing on each event does not pile up listeners.
        auto* context = new QObject;
        QObject::connect(throttle.get(), &SyncProgressThrottle::progress, context,
                         [ref]() mutable { ref.invalidateSelf(); });
        ref.onDispose([context] { delete context; });
        return throttle->latest();
    });

// A recompute trigger for tmdbEnrichmentProgressProvider, which watches the number but ignores its
// value.
const StateProvider<int> tmdbCacheVersionProvider("tmdbCacheVersionProvider", [](Ref&) { return 0; });

const Provider<double> tmdbEnrichmentProgressProvider(
    "tmdbEnrichmentProgressProvider", [](Ref& ref) -> QCoro::Task<double> {
        // Both results are discarded; they are watched as triggers. The list below comes through
        // the container, which ties it to no dependency of this holder, so the signature has to
        // report source changes: switching off b turns "a:3|b:1" into "a:3".
        ref.watch(tmdbCacheVersionProvider);
        ref.watch(sourceSignatureProvider);
        const auto channels = ref.read(localChannelRepositoryProvider);
        auto listing = resolveSourcesImmediately(ref.container());
        const QList<Source> sources = co_await listing;
        // With no active source the list stays empty and is still passed on, leaving the result to
        // tmdbEnrichmentFraction.
        QStringList active;
        for (const Source& source : sources) {
            if (source.isActive())
                active << source.id();
        }
        auto computing = tmdbEnrichmentFraction(channels, active);
        co_return co_await computing;
    });

QCoro::Task<bool> ensureTmdbValidated(ProviderContainer& container, QString channelId) {
    ProviderContainer* scope = &container;
    TmdbValidation::Dependencies deps;
    deps.channels = container.read(localChannelRepositoryProvider);
    deps.database = container.read(appDatabaseProvider);
    deps.backend = container.read(apiClientProvider);
    deps.clock = container.read(clockProvider);
    // The profile is awaited when the validation asks for it, so a failing profile holder raises
    // its error there and not while the dependencies are gathered.
    deps.currentProfileId = [scope]() -> QCoro::Task<QString> {
        auto waiting = scope->future(currentProfileProvider);
        const Profile profile = co_await waiting;
        co_return profile.id();
    };
    // Has to stay a local of this coroutine until the await below is done: it owns the callback
    // above, and a suspended lambda coroutine still reads its captures from the lambda object.
    const TmdbValidation validation(std::move(deps));
    auto checking = validation.ensureTmdbValidated(std::move(channelId));
    co_return co_await checking;
}

}  // namespace tavix
