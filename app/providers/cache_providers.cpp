/*
 * Builds the response cache from the configured data directory, the backend's API base and the
 * shared clock, and again when a watched value changes.
 */
#include "providers/cache_providers.h"

#include "core/api/api_clients.h"
#include "providers/core_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<CacheService>> cacheServiceProvider("cacheServiceProvider", [](Ref& ref) {
    const AppConfig config = ref.watch(appConfigProvider);
    return std::make_shared<CacheService>(config.dataDir, backendApiBase(config.backendUrl),
                                          ref.watch(clockProvider));
});

}  // namespace tavix
