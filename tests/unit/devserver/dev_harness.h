#pragma once

#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/request_error.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/sync/sync_enrichment.h"
#include "core/sync/sync_orchestrator_v3.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "fakes/dev/dev_environment.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix::test {

// A small dev environment on virtual time, and the app's own clients for it:
// the backend client with its whole chain (signed in once signIn() ran) and
// the separate provider client.
struct DevHarness {
    static fakes::DevEnvironmentOptions smallOptions(std::shared_ptr<Clock> clock);

    explicit DevHarness(fakes::DevEnvironmentOptions options);
    DevHarness() : DevHarness(smallOptions(nullptr)) {}

    // POST /auth/login with the demo account, keeping the tokens as the app does.
    void signIn();
    // The source object the profile wizard sends for the environment's panel.
    QJsonObject wizardSource(const QString& name = QStringLiteral("Dev panel")) const;
    // POST /profiles as the onboarding wizard sends it; the answer's body.
    QJsonObject createProfile(const QString& name, const QJsonObject& source, const QByteArray& key);

    // GET of an absolute address through the provider client: the status of
    // the answer, whether the client took it as a success or not.
    HttpResponse fetch(const QString& url, RequestOptions options = {});
    // The status a backend call ends with (the client raises for 4xx and 5xx).
    static int statusOf(QCoro::Task<HttpResponse> task);

    // The app's sync engine and the enrichment after it, writing into
    // `database` through repositories on the harness's clock.
    struct CatalogueSync {
        std::shared_ptr<LocalChannelRepository> channels;
        std::shared_ptr<LocalSourceSyncStateRepository> syncStates;
        std::shared_ptr<SyncOrchestratorV3> engine;
        std::shared_ptr<SyncEnrichment> enrichment;
    };
    CatalogueSync catalogueSync(const std::shared_ptr<AppDatabase>& database) const;

    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(QDateTime(QDate(2026, 1, 5), QTime(12, 20), Qt::UTC));
    std::unique_ptr<fakes::DevEnvironment> environment;
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<AppVersion> version;
    std::shared_ptr<HttpClient> backendClient;
    std::shared_ptr<HttpClient> providerClient;
};

}  // namespace tavix::test
