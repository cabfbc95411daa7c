#pragma once

#include <QLocale>
#include <QTest>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/logging/app_logger.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix::test {

using namespace std::chrono_literals;

// A FakeBackend on loopback, the backend client built as the app builds it
// (over in-memory stores and a ManualClock), and an account signed in.
struct BackendHarness {
    BackendHarness();
    ~BackendHarness();

    // Stores a fresh pair of tokens of the account, as a sign-in would.
    fakes::FakeBackend::Tokens signIn();
    // Runs the event loop until `done` holds (a guard stops a broken test after 10 s).
    template <typename Predicate>
    static bool waitUntil(Predicate done) {
        return QTest::qWaitFor(done, 10000);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<fakes::FakeBackend> backend;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<ApiHealthTracker> health;
    std::shared_ptr<SessionExpiry> sessionExpiry = std::make_shared<SessionExpiry>();
    std::shared_ptr<AppVersion> version;
    AppLogger logger;
    int sessionExpiredCalls = 0;
    QString accountId;
    std::shared_ptr<HttpClient> client;
};

}  // namespace tavix::test
