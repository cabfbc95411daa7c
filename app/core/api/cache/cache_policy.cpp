/*
 * Stores the policy as an int, which the cache interceptor reads back.
 */
#include "core/api/cache/cache_policy.h"

namespace tavix {

void setCachePolicy(RequestOptions& options, CachePolicy policy) {
    options.extra.insert(QLatin1String(kCachePolicyExtra), static_cast<int>(policy));
}

}  // namespace tavix
