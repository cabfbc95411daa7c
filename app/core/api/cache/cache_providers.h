#pragma once

#include <memory>

#include "core/api/cache/cache_service.h"
#include "providers/container/providers.h"

namespace tavix {

// The response cache of the run; init() it once before the shared client is
// first read.
extern const ValueProvider<std::shared_ptr<CacheService>> cacheServiceProvider;

}  // namespace tavix
