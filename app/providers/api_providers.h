#pragma once

#include <memory>

#include "base/state/providers.h"
#include "core/api/api_health_tracker.h"
#include "core/api/health_service.h"
#include "core/api/http_client.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/startup/startup_cache.h"

namespace tavix {

// The "X-App-Version" text, loaded once and shared by every client.
extern const ValueProvider<std::shared_ptr<AppVersion>> appVersionProvider;
// The backend health flag; lives for the run.
extern const ValueProvider<std::shared_ptr<ApiHealthTracker>> apiHealthTrackerProvider;
// The slot the account state fills with its sign-out.
extern const ValueProvider<std::shared_ptr<SessionExpiry>> sessionExpiryProvider;
// The preference facade and token store.
extern const ValueProvider<std::shared_ptr<TokenStorage>> tokenStorageProvider;
// The backend's shared client with its full chain.
extern const ValueProvider<std::shared_ptr<HttpClient>> apiClientProvider;
// The client for provider hosts (panels, playlists, guides): no token, no
// health, no cache.
extern const ValueProvider<std::shared_ptr<HttpClient>> providerHttpClientProvider;
// The reachability probe of the backend.
extern const ValueProvider<std::shared_ptr<HealthService>> healthServiceProvider;
// The start-up snapshot; load() it once before the first page is chosen.
extern const ValueProvider<std::shared_ptr<StartupCache>> startupCacheProvider;
// Whether the backend is degraded now; follows the tracker.
extern const ValueProvider<bool> isApiDegradedProvider;

// Throws OfflineActionException("unavailable_offline") while the backend is
// degraded; write actions call it before any request.
void assertApiHealthy(Ref& ref);

}  // namespace tavix
