/*
 * Builds the stream-concurrency service; just the backend client is watched, so a change of
 * provider HTTP client, token storage or clock does not replace it.
 */
#include "providers/stream_concurrency_providers.h"

#include "providers/api_providers.h"
#include "providers/core_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<StreamConcurrencyService>> streamConcurrencyProvider(
    "streamConcurrencyProvider", [](Ref& ref) {
        auto service = std::make_shared<StreamConcurrencyService>(StreamConcurrencyService::Dependencies{
            .backend = ref.watch(apiClientProvider),
            .providerHttp = ref.read(providerHttpClientProvider),
            .tokens = ref.read(tokenStorageProvider),
            .clock = ref.read(clockProvider),
        });
        // The captured shared pointer keeps the service alive until this call.
        ref.onDispose([service] { service->dispose(); });
        return service;
    });

}  // namespace tavix
