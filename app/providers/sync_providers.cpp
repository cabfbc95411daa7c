#include "providers/sync_providers.h"

#include "core/sync/sync_enrichment.h"
#include "data/local/database_providers.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"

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

        SyncEnrichment::Dependencies enrichment{backend, provider, database, channels, syncStates, clock};
        SyncOrchestratorV3::Dependencies deps{
            backend,    provider,   database, channels,
            categories, syncStates, clock,    std::make_shared<SyncEnrichment>(enrichment)};
        auto engine = std::make_shared<SyncOrchestratorV3>(deps);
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
        QObject::connect(engine.get(), &SyncOrchestratorV3::progress, throttle.get(),
                         &SyncProgressThrottle::push);
        return throttle;
    });

const ValueProvider<std::optional<SyncProgressEvent>> syncProgressStreamProvider(
    "syncProgressStreamProvider", [](Ref& ref) {
        const auto throttle = ref.watch(syncProgressThrottleProvider);
        auto* context = new QObject;
        QObject::connect(throttle.get(), &SyncProgressThrottle::progress, context,
                         [ref]() mutable { ref.invalidateSelf(); });
        ref.onDispose([context] { delete context; });
        return throttle->latest();
    });

const StateProvider<int> tmdbCacheVersionProvider("tmdbCacheVersionProvider", [](Ref&) { return 0; });

}  // namespace tavix
