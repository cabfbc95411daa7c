#pragma once

#include <memory>

#include "base/state/providers.h"
#include "core/xtream/xtream_url_builder.h"

namespace tavix {

// The one address builder of the app; a new backend client or sync-state
// repository replaces it, and the new one starts with empty caches.
extern const ValueProvider<std::shared_ptr<XtreamUrlBuilder>> xtreamUrlBuilderProvider;

}  // namespace tavix
