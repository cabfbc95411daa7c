#pragma once

#include <memory>

#include "base/state/providers.h"
#include "core/api/cache/cache_service.h"

namespace tavix {

// The response cache of the run; init() it once before the shared client is
// first read.
extern const ValueProvider<std::shared_ptr<CacheService>> cacheServiceProvider;

}  // namespace tavix
