#pragma once

#include <QJsonObject>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/sync/sync_coordinator.h"
#include "core/sync/sync_enrichment.h"
#include "core/sync/sync_orchestrator_v3.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/time/manual_clock.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "models/sync_progress.h"
#include "wait_for.h"

namespace tavix::test {

inline const QString kPanelUser = QStringLiteral("ada");
inline const QString kPanelPass = QStringLiteral("s3cret&pw");

// A signed-in FakeBackend with one profile and the sync routes, a generated
// Xtream panel, a real catalogue file in a temporary folder, and the engine
// built over them as the app builds it (backend client with its chain,
// separate provider client). Progress events are recorded.
struct SyncHarness {
    explicit SyncHarness(fakes::XtreamCatalogueSpec spec = {}, bool withEnrichment = false);
    ~SyncHarness();

    // A new engine over the same parts, its dependencies changed by `adjust`
    // (limits, the apply's step hook).
    void rebuildEngine(const std::function<void(SyncOrchestratorV3::Dependencies&)>& adjust = {});

    // A source on the panel (or the given credentials) for the profile.
    QString addXtreamSource(const QString& name = QStringLiteral("Panel"));
    QString addSource(const QJsonObject& credentials);

    SyncResult sync(const QString& sourceId, std::optional<CancelToken> cancel = std::nullopt);
    // The error a sync ends with (rethrown as exception_ptr); null on success.
    std::exception_ptr syncError(const QString& sourceId, std::optional<CancelToken> cancel = std::nullopt);

    QVariant scalar(const QString& sql, const SqlArgs& args = {});
    qint64 count(const QString& sql, const SqlArgs& args = {}) { return scalar(sql, args).toLongLong(); }
    // Every row of the channel, category and link tables, every column, in a
    // fixed order: equal dumps are the same catalogue.
    QStringList catalogueDump();
    // (type + ":" + source_local_ref) → id of the source's rows.
    QHash<QString, QString> idsByRef(const QString& sourceId);
    QList<SyncProgressEvent> eventsOf(const QString& sourceId) const;
    QList<SyncPhase> phasesOf(const QString& sourceId) const;

    template <typename Predicate>
    static bool waitUntil(Predicate done) {
        return QTest::qWaitFor(done, 20000);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<fakes::FakeBackend> backend;
    std::unique_ptr<fakes::FakeSyncRoutes> routes;
    std::unique_ptr<fakes::FakeXtreamPanel> panel;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<ApiHealthTracker> health;
    std::shared_ptr<SessionExpiry> sessionExpiry = std::make_shared<SessionExpiry>();
    std::shared_ptr<AppVersion> version;
    QString accountId;
    QString profileId;
    std::shared_ptr<HttpClient> backendClient;
    std::shared_ptr<HttpClient> providerClient;

    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<LocalChannelRepository> channels;
    std::shared_ptr<LocalCategoryRepository> categories;
    std::shared_ptr<LocalSourceSyncStateRepository> syncStates;
    std::shared_ptr<SyncEnrichment> enrichment;
    std::shared_ptr<SyncOrchestratorV3> engine;
    QList<SyncProgressEvent> events;
};

}  // namespace tavix::test
