#pragma once

#include <QStringList>
#include <memory>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/health_service.h"
#include "core/api/http_client.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/token_storage.h"
#include "core/startup/startup_cache.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"

namespace tavix::test {

// The sign-in pages' world: a FakeBackend on a ManualClock, in-memory stores,
// the shared backend client and the account state, with English texts.
struct SigninHarness {
    SigninHarness();
    ~SigninHarness();

    // Extra interceptors run after the standard chain of the shared client.
    void rebuildClient(std::vector<std::shared_ptr<Interceptor>> extra);

    // What the account state is built from (for a second one, e.g. in a container).
    AuthDependencies authDependencies() const;
    std::optional<QString> accessToken();
    // Runs the event loop until `condition` holds; false after 10 s.
    static bool waitUntil(const std::function<bool()>& condition);

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<fakes::FakeBackend> backend;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<StartupCache> startup;
    std::shared_ptr<SessionExpiry> sessionExpiry = std::make_shared<SessionExpiry>();
    std::shared_ptr<AppVersion> version;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<HealthService> health;
    std::unique_ptr<AuthNotifier> auth;
    QString accountId;
};

}  // namespace tavix::test
