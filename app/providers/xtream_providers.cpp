/*
 * Makes the shared address builder, watching the client and the sync-state repository but only
 * reading the clock, so a changed clock leaves the builder and its caches in place.
 */
#include "providers/xtream_providers.h"

#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<XtreamUrlBuilder>> xtreamUrlBuilderProvider(
    "xtreamUrlBuilderProvider", [](Ref& ref) {
        return std::make_shared<XtreamUrlBuilder>(ref.watch(apiClientProvider),
                                                  ref.watch(localSourceSyncStateRepositoryProvider),
                                                  ref.read(clockProvider));
    });

}  // namespace tavix
