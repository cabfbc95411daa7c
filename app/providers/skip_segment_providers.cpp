/*
 * Ties one fetch of skip ranges to each key, through the backend client it watches for
 * replacement.
 */
#include "providers/skip_segment_providers.h"

#include "providers/api_providers.h"

namespace tavix {

const Family<SkipSegmentsKey, Provider<SkipSegments>> skipSegmentsProvider(
    "skipSegmentsProvider",
    [](Ref& ref, const SkipSegmentsKey& key) { return fetchSkipSegments(ref.watch(apiClientProvider), key); },
    Lifetime::KeepAlive);

}  // namespace tavix
