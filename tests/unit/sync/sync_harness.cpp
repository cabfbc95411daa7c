/*
 * Builds the surroundings of a sync test and offers blocking calls over them. Construction follows
 * the dependencies: servers first, then an account, a profile and saved tokens, then the HTTP
 * clients, the database with its repositories, and the engine last. The helpers await their
 * coroutines through test::waitFor, so a test reads as plain sequential code. Progress events
 * gather in one list as the engine emits them and are filtered by source on request. Teardown ends
 * background work before it closes the database.
 */
#include "sync_harness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace tavix::test {

SyncHarness::SyncHarness(fakes::XtreamCatalogueSpec spec, bool withEnrichment) {
    backend = std::make_unique<fakes::FakeBackend>(clock);
    // EXPECT and not ASSERT, because the fatal form returns from the function and does not compile
    // in a constructor.
    EXPECT_TRUE(backend->start());
    routes = std::make_unique<fakes::FakeSyncRoutes>(*backend);
    panel = std::make_unique<fakes::FakeXtreamPanel>(kPanelUser, kPanelPass, spec);
    EXPECT_TRUE(panel->start());

    tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
    health = std::make_shared<ApiHealthTracker>(clock);
    version = std::make_shared<AppVersion>([] {
        return AppVersion::PackageVersion{QStringLiteral("2.4.1"), QStringLiteral("57")};
    });
    accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    profileId = backend->addProfile(accountId, QStringLiteral("Main"));
    const auto issued = backend->issueTokens(accountId);
    // The tokens are saved before a client exists, so the first backend request can already be
    // made as the signed-in account.
    test::waitFor(tokens->saveTokens(issued.accessToken, issued.refreshToken));

    BackendClientParts parts;
    parts.baseUrl = backendApiBase(backend->origin());
    parts.clock = clock;
    parts.version = version;
    parts.tokens = tokens;
    parts.health = health;
    parts.sessionExpiry = sessionExpiry;
    backendClient = makeBackendClient(parts);
    providerClient = makeProviderClient(clock, version);

    database = std::make_shared<AppDatabase>(folder.path());
    channels = std::make_shared<LocalChannelRepository>(database);
    categories = std::make_shared<LocalCategoryRepository>(database);
    syncStates = std::make_shared<LocalSourceSyncStateRepository>(database);
    // The repositories share the manual clock, so their notion of time moves only when a test
    // advances it.
    channels->setClock(clock);
    syncStates->setClock(clock);
    // Without the flag, enrichment stays null and is handed to the engine that way; the destructor
    // checks for this.
    if (withEnrichment) {
        enrichment = std::make_shared<SyncEnrichment>(SyncEnrichment::Dependencies{
            backendClient, providerClient, database, channels, syncStates, clock});
    }
    rebuildEngine();
}

// The hook changes a local set of dependencies before the engine is made, so the harness's own
// members stay as they are. Replacing the engine only drops this harness's reference to the old
// one, and events recorded earlier are kept.
void SyncHarness::rebuildEngine(const std::function<void(SyncOrchestratorV3::Dependencies&)>& adjust) {
    SyncOrchestratorV3::Dependencies deps{backendClient, providerClient, database, channels,
                                          categories,    syncStates,     clock,    enrichment};
    if (adjust)
        adjust(deps);
    engine = std::make_shared<SyncOrchestratorV3>(deps);
    // The slot writes into this harness, so an engine must not emit once the harness is gone.
    QObject::connect(engine.get(), &SyncOrchestratorV3::progress,
                     [this](const SyncProgressEvent& event) { events.append(event); });
}

SyncHarness::~SyncHarness() {
    // A reactive back-fill loop still sleeping on the test clock wakes, sees
    // the disposal and ends, so no coroutine outlives the harness.
    if (engine)
        engine->dispose();
    if (enrichment)
        enrichment->dispose();
    // The bound is inclusive: for N iterations the clock moves N + 1 waits, one more than the loop
    // can sleep through.
    for (int i = 0; i <= SyncEnrichment::kReactiveIterations; ++i)
        clock->advance(SyncEnrichment::kReactiveWait);
    // Work queued by those wake-ups runs now, while the database is still open.
    QCoreApplication::processEvents();
    test::waitFor(database->close());
}

QString SyncHarness::addXtreamSource(const QString& name) {
    return addSource(QJsonObject{{"xtream_host", panel->host()},
                                 {"xtream_username", kPanelUser},
                                 {"xtream_password", kPanelPass},
                                 {"source_type", "xtream"},
                                 {"name", name}});
}

// The display name falls back to "Source" when the credentials carry none, as with the M3U source
// of the partial sync tests.
QString SyncHarness::addSource(const QJsonObject& credentials) {
    return backend->addSource(profileId, QJsonObject{{"name", credentials.value("name").toString("Source")}},
                              credentials);
}

SyncResult SyncHarness::sync(const QString& sourceId, std::optional<CancelToken> cancel) {
    return test::waitFor(engine->syncSource(sourceId, cancel, profileId));
}

std::exception_ptr SyncHarness::syncError(const QString& sourceId, std::optional<CancelToken> cancel) {
    try {
        sync(sourceId, cancel);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Reads the first column of the first row. No row gives an invalid QVariant, which count() then
// turns into 0.
QVariant SyncHarness::scalar(const QString& sql, const SqlArgs& args) {
    const SqlRows rows = test::waitFor(database->select(sql, args));
    return rows.empty() ? QVariant() : rows.front().at(0);
}

QStringList SyncHarness::catalogueDump() {
    QStringList lines;
    for (const char* table : {"local_channels", "local_categories", "local_channel_categories"}) {
        // A table name cannot be a bound parameter, so it is put into the SQL text. Sorting by the
        // first two columns makes the order independent of the order of insertion.
        const SqlRows rows = test::waitFor(
            database->select(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table))));
        for (const auto& row : rows) {
            QStringList values;
            for (int i = 0; i < row.size(); ++i)
                values << row.at(i).toString();
            lines << QLatin1String(table) + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

// The type is part of the key because references are only distinct within a kind: movie:7 and
// series:7 may both exist, and without the prefix one would overwrite the other.
QHash<QString, QString> SyncHarness::idsByRef(const QString& sourceId) {
    QHash<QString, QString> ids;
    const SqlRows rows = test::waitFor(database->select(
        QStringLiteral("SELECT type, source_local_ref, id FROM local_channels WHERE source_id = ?1"),
        {sourceId}));
    for (const auto& row : rows)
        ids.insert(row.at(0).toString() + QLatin1Char(':') + row.at(1).toString(), row.at(2).toString());
    return ids;
}

QList<SyncProgressEvent> SyncHarness::eventsOf(const QString& sourceId) const {
    QList<SyncProgressEvent> out;
    for (const auto& event : events) {
        if (event.sourceId == sourceId)
            out << event;
    }
    return out;
}

QList<SyncPhase> SyncHarness::phasesOf(const QString& sourceId) const {
    QList<SyncPhase> out;
    for (const auto& event : eventsOf(sourceId))
        out << event.phase;
    return out;
}

}  // namespace tavix::test
