#pragma once

#include <QString>

#include "core/api/request_options.h"

namespace tavix {

// How the response cache treats one request, carried in its `extra`.
enum class CachePolicy {
    // Ask the network and store the answer; on a fallback status or no answer,
    // serve the stored copy.
    Refresh,
    // Serve a stored copy younger than the maximum age without asking the
    // network; otherwise as Refresh.
    StoreFirst,
};

inline constexpr auto kCachePolicyExtra = "cachePolicy";

void setCachePolicy(RequestOptions& options, CachePolicy policy);

}  // namespace tavix
