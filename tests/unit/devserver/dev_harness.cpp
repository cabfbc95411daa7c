/*
 * Starts a dev environment on a manual clock and points the app's own backend and provider clients
 * at it, so tests exercise real requests without real time. The constructor wires one clock and
 * one token storage through the parts; signIn() then fills that storage, which the backend client
 * was built with, so it comes before calls that need an account. Profile calls go through the
 * backend client and fetch() through the provider client. catalogueSync() hands both clients to a
 * sync engine that writes into the caller's database. The helpers that send requests block until
 * the answer is in.
 */
#include "dev_harness.h"

#include <gtest/gtest.h>

#include "data/local/repositories/local_category_repository.h"

namespace tavix::test {

fakes::DevEnvironmentOptions DevHarness::smallOptions(std::shared_ptr<Clock> clock) {
    fakes::DevEnvironmentOptions options;
    options.catalogue.liveChannels = 24;
    options.catalogue.films = 30;
    options.catalogue.series = 6;
    options.catalogue.categoriesPerKind = 3;
    options.catalogue.seasonsPerSeries = 2;
    options.catalogue.episodesPerSeason = 3;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    options.media.useFfmpeg = false;
    options.clock = std::move(clock);
    return options;
}

DevHarness::DevHarness(fakes::DevEnvironmentOptions options) {
    // Replaces whatever clock the options carry, which is why callers may pass
    // smallOptions(nullptr). The member has a default initializer, so it is already set when this
    // body runs.
    options.clock = clock;
    environment = std::make_unique<fakes::DevEnvironment>(std::move(options));
    // EXPECT, because ASSERT contains a return statement that a constructor does not allow. After
    // a failed start the failure is recorded and construction carries on.
    EXPECT_TRUE(environment->start()) << environment->errorString().toStdString();

    tokens = std::make_shared<TokenStorage>(std::make_shared<MemoryPreferenceStore>(),
                                            std::make_shared<MemorySecureStore>(), clock);
    version = std::make_shared<AppVersion>([] {
        return AppVersion::PackageVersion{QStringLiteral("0.1.0"), QStringLiteral("1")};
    });
    BackendClientParts parts;
    parts.baseUrl = backendApiBase(environment->backendUrl());
    parts.clock = clock;
    parts.version = version;
    parts.tokens = tokens;
    parts.health = std::make_shared<ApiHealthTracker>(clock);
    parts.sessionExpiry = std::make_shared<SessionExpiry>();
    backendClient = makeBackendClient(parts);
    providerClient = makeProviderClient(clock, version);
}

void DevHarness::signIn() {
    auto login = backendClient->post(
        QStringLiteral("/auth/login"),
        QJsonObject{{"email", environment->demoEmail()}, {"password", environment->demoPassword()}});
    const QJsonObject answer = test::waitFor(std::move(login)).json.toObject();
    const QJsonObject issued = answer.value("tokens").toObject();
    // A failed ASSERT leaves this method but not the test that called it, so the caller goes on
    // with no tokens saved.
    ASSERT_FALSE(issued.value("access_token").toString().isEmpty());
    test::waitFor(tokens->saveTokens(issued.value("access_token").toString(),
                                     issued.value("refresh_token").toString()));
}

QJsonObject DevHarness::wizardSource(const QString& name) const {
    const QString host = environment->panelUrl();
    const QString user = environment->panelUsername();
    const QString password = environment->panelPassword();
    return QJsonObject{
        {"name", name},
        {"url", host + "/get.php?username=" + user + "&password=" + password + "&type=m3u_plus"},
        {"xtream_host", host},
        {"xtream_username", user},
        {"xtream_password", password},
        {"epg_url", ""},
    };
}

QJsonObject DevHarness::createProfile(const QString& name, const QJsonObject& source, const QByteArray& key) {
    RequestOptions options;
    options.headers.append({QByteArray("Idempotency-Key"), key});
    QJsonObject body{{"name", name},
                     {"avatar_url", "dicebear:lorelei:Felix"},
                     {"is_kids", false},
                     {"kids_age", QJsonValue::Null},
                     {"pin", ""}};
    // With an empty object the "source" field is left out altogether, not sent as {}.
    if (!source.isEmpty())
        body.insert("source", source);
    auto request = backendClient->post(QStringLiteral("/profiles"), body, options);
    return test::waitFor(std::move(request)).json.toObject();
}

HttpResponse DevHarness::fetch(const QString& url, RequestOptions options) {
    try {
        return test::waitFor(providerClient->get(url, options));
    } catch (const RequestError& error) {
        // An error that carries a response becomes an ordinary return value, so a test can compare
        // a 403 or 404 directly. One without a response is rethrown, since there is no status to
        // report.
        if (error.response())
            return *error.response();
        throw;
    }
}

int DevHarness::statusOf(QCoro::Task<HttpResponse> task) {
    try {
        return test::waitFor(std::move(task)).status;
    } catch (const RequestError& error) {
        // 0 marks a failure that brought no status; it cannot be mistaken for an HTTP status.
        return error.status().value_or(0);
    }
}

DevHarness::CatalogueSync DevHarness::catalogueSync(const std::shared_ptr<AppDatabase>& database) const {
    CatalogueSync sync;
    // The engine, the enrichment and the returned struct share these two repositories, so both get
    // the clock before they are handed on.
    sync.channels = std::make_shared<LocalChannelRepository>(database);
    sync.syncStates = std::make_shared<LocalSourceSyncStateRepository>(database);
    sync.channels->setClock(clock);
    sync.syncStates->setClock(clock);
    SyncOrchestratorV3::Dependencies dependencies;
    dependencies.backend = backendClient;
    dependencies.provider = providerClient;
    dependencies.database = database;
    dependencies.channels = sync.channels;
    dependencies.categories = std::make_shared<LocalCategoryRepository>(database);
    dependencies.syncStates = sync.syncStates;
    dependencies.clock = clock;
    sync.engine = std::make_shared<SyncOrchestratorV3>(dependencies);
    sync.enrichment = std::make_shared<SyncEnrichment>(SyncEnrichment::Dependencies{
        backendClient, providerClient, database, sync.channels, sync.syncStates, clock});
    return sync;
}

}  // namespace tavix::test
