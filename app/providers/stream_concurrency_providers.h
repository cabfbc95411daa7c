#pragma once

#include <memory>

#include "base/state/providers.h"
#include "core/playback/stream_concurrency_service.h"

namespace tavix {

// The one stream-concurrency service of the backend client: a new client
// makes a new service and disposes the old one (which ends its registration).
extern const ValueProvider<std::shared_ptr<StreamConcurrencyService>> streamConcurrencyProvider;

}  // namespace tavix
