#pragma once

#include <QTest>
#include <memory>

#include "base/logging/app_logger.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/source_setup/source_setup_form_model.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/time/manual_clock.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "fakes/xtream/plain_http_front.h"

namespace tavix::test {

inline const QString kPanelUser = QStringLiteral("ada");
inline const QString kPanelPassword = QStringLiteral("p&ss");

// A signed-in account with one profile on a FakeBackend, the backend client
// built as the app builds it, a FakeXtreamPanel and the provider client, all
// over one ManualClock.
struct SetupHarness {
    SetupHarness();
    ~SetupHarness();

    // The form's services; notices and creations are recorded here.
    SourceSetupFormDependencies formDependencies();
    // The panel behind a port without TLS, addressed with "https://", and the
    // same port addressed with "http://".
    QString secureHost() const { return front->httpsHost(); }
    QString plainHost() const { return front->httpHost(); }

    // Runs the event loop until `done` holds (a guard stops a broken test after 10 s).
    template <typename Predicate>
    static bool waitUntil(Predicate done) {
        return QTest::qWaitFor(done, 10000);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<fakes::FakeBackend> backend;
    std::unique_ptr<fakes::FakeSourceRoutes> sourceRoutes;
    std::unique_ptr<fakes::FakeXtreamPanel> panel;
    std::unique_ptr<fakes::PlainHttpFront> front;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<ApiHealthTracker> health;
    std::shared_ptr<SessionExpiry> sessionExpiry = std::make_shared<SessionExpiry>();
    std::shared_ptr<AppVersion> version;
    AppLogger logger;
    QString accountId;
    QString profileId;
    QString accessToken;
    std::shared_ptr<HttpClient> backendClient;
    std::shared_ptr<HttpClient> providerClient;

    QString language = QStringLiteral("en");
    QList<QPair<QString, int>> notices;
    int afterCreatedCalls = 0;
};

}  // namespace tavix::test
