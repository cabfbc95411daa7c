/*
 * Runs the source providers in a real container against a fake backend, with time, the sync
 * engine, the profile and the stores replaced by test doubles. A test usually sets up sources on
 * the backend, builds the container, loads the list and then reads the holders derived from it.
 * Backend and stores belong to the fixture and outlive a container, so building another one acts
 * like a restart with the data kept. Timers follow the manual clock while requests finish in real
 * time, which is why many steps advance the clock first and then wait.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/token_storage.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/sources/source_list_cache.h"
#include "core/sources/source_sync_stream.h"
#include "core/telemetry/crash_report_client.h"
#include "core/telemetry/telemetry.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/time/manual_clock.h"
#include "models/json_read_error.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "source_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeBackend;
using fakes::FakeSourceRoutes;
using fakes::InjectedFailure;
using namespace std::chrono_literals;
using test::settle;

Profile profileWithId(const QString& id) {
    return Profile::fromJson(
        QJsonObject{{QStringLiteral("id"), id},
                    {QStringLiteral("name"), QStringLiteral("Ada")},
                    {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
}

// The source holders in a container over a FakeBackend with the contract's
// source routes, in-memory stores, a scripted engine and virtual time.
class SourceProvidersTest : public ::testing::Test {
protected:
    // The tokens are in the secure store before a container exists, so the first request a test
    // causes already finds them.
    SourceProvidersTest() {
        EXPECT_TRUE(backend.start());
        accountId = backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        profileId = backend.addProfile(accountId, QStringLiteral("Ada"));
        const auto tokens = backend.issueTokens(accountId);
        test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kAccessToken), tokens.accessToken));
        test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kRefreshToken), tokens.refreshToken));
    }
    // The container goes first, and settling then lets work it left behind finish while the
    // backend, the stores and the engine are still alive as members.
    ~SourceProvidersTest() override {
        container.reset();
        settle();
    }

    // Replaces the previous container, if there is one. A profile override changes only what the
    // current-profile provider returns; the helpers below keep using the fixture's own profile id.
    void makeContainer(std::optional<QString> profileOverride = std::nullopt) {
        AppConfig config;
        config.backendUrl = backend.apiBaseUrl();
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        std::vector<ProviderOverride> overrides{
            appConfigProvider.overrideWithValue(config),
            preferenceStoreProvider.overrideWithValue(preferences),
            secureStoreProvider.overrideWithValue(secrets),
            currentProfileProvider.overrideWith(
                [this, id = profileOverride.value_or(profileId)](Ref&) -> QCoro::Task<Profile> {
                    // The flag is read each time the provider builds, so a test can set it after
                    // the container exists and stall the next build by invalidating the provider.
                    // Once the event has fired, later builds pass straight through.
                    if (holdProfile)
                        co_await *profileReleased;
                    co_return profileWithId(id);
                }),
            sourceSyncRunnerProvider.overrideWithValue(engine.runner),
            appLifecycleTrackerProvider.overrideWithValue(&lifecycle),
            sourceGuideRefreshProvider.overrideWithValue(
                [this](QString sourceId, QString, bool force) -> QCoro::Task<void> {
                    // The force flag goes into the recorded text, so one comparison checks both
                    // which guide was refreshed and how.
                    guideRefreshes << sourceId +
                                          (force ? QStringLiteral(" forced") : QStringLiteral(" unforced"));
                    co_return;
                }),
        };
        container = std::make_unique<ProviderContainer>(clock, std::move(overrides));
    }

    // Waits for the provider's future, so a failed load is thrown here and tests can expect it.
    QList<Source> loadSources() { return test::waitFor(container->future(sourcesProvider)); }
    // The assertion returns only from this helper. After a timeout the test is marked as failed
    // but continues with its next line.
    void waitSettled() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !container->read(sourcesProvider).isLoading(); }, 5000));
        settle();
    }
    // Reads the copy back through the container's token storage, so it goes through the same key
    // and format that the provider uses.
    std::optional<QList<Source>> persisted() {
        return test::waitFor(readSourcesCache(container->read(tokenStorageProvider), profileId));
    }
    int listRequests() const {
        return backend.requestCount("GET", QStringLiteral("/profiles/%1/sources").arg(profileId));
    }

    // Order matters from here on: members are built in the order they are declared, the backend
    // takes the clock and the routes take the backend.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FakeBackend backend{clock};
    FakeSourceRoutes routes{backend};
    QTemporaryDir dir;
    QString accountId;
    QString profileId;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    test::ScriptedRunner engine;
    AppLifecycleTracker lifecycle;
    QStringList guideRefreshes;
    bool holdProfile = false;
    std::shared_ptr<OneShotEvent> profileReleased = std::make_shared<OneShotEvent>();
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(SourceProvidersTest, FetchesTheProfilesListAndPersistsItInTheSecureStore) {
    const QString a =
        routes.addSource(accountId, profileId, {{QStringLiteral("name"), QStringLiteral("Alpha")}},
                         {{QStringLiteral("xtream_password"), QStringLiteral("s3cret")}});
    // A source of another profile in the same account. It must not turn up in the list, which is
    // why exactly one entry is expected.
    routes.addSource(accountId, backend.addProfile(accountId, QStringLiteral("Other")));
    makeContainer();
    const auto sources = loadSources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources.first().id(), a);
    EXPECT_EQ(sources.first().name(), QStringLiteral("Alpha"));
    const auto copy = persisted();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->size(), 1);
    // Comparing the JSON covers all the fields that are written out, not just the id and name
    // checked above.
    EXPECT_EQ(copy->first().toJson(), sources.first().toJson());
    EXPECT_FALSE(preferences->keys().join(QLatin1Char(' ')).contains(QStringLiteral("sources_last_known")))
        << "the copy holds provider passwords and stays out of the plain preference file";
}

TEST_F(SourceProvidersTest, UnreachableBackendFallsBackToThePersistedCopy) {
    // A copy of nullopt means that nothing is stored, and an expectedSize of nullopt means that
    // the load has to throw.
    struct Case {
        const char* name;
        std::optional<QString> copy;
        std::optional<int> expectedSize;
    };
    const std::vector<Case> cases = {
        {"non-empty copy",
         QStringLiteral("[%1]").arg(
             QString::fromUtf8(QJsonDocument(test::makeSource(QStringLiteral("kept")).toJson()).toJson())),
         1},
        {"empty copy", QStringLiteral("[]"), 0},
        {"no copy", std::nullopt, std::nullopt},
    };
    // Injected once, before the loop, and all three cases depend on it: no list can come from the
    // network.
    backend.injectFailure("GET", QStringLiteral("/profiles/{p}/sources"), InjectedFailure::status(503));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The secure store is shared by the cases, so the copy left by the previous one is removed
        // before this case writes its own or none.
        test::waitFor(
            secrets->remove(QString::fromLatin1(TokenStorage::kSourcesLastKnownPrefix) + profileId));
        if (c.copy)
            test::waitFor(secrets->write(
                QString::fromLatin1(TokenStorage::kSourcesLastKnownPrefix) + profileId, *c.copy));
        // A new container per case, so that no list held in memory by the previous one can answer
        // in place of the stored copy.
        makeContainer();
        // An empty copy is a valid answer and gives an empty list. Only when there is no copy at
        // all does the request's own error reach the caller.
        if (c.expectedSize) {
            EXPECT_EQ(loadSources().size(), *c.expectedSize);
        } else {
            EXPECT_THROW(loadSources(), RequestError);
        }
    }
}

TEST_F(SourceProvidersTest, OneMalformedSourceFailsTheFetchAndTheCopyIsUsed) {
    routes.addSource(accountId, profileId, {{QStringLiteral("name"), QStringLiteral("Good")}});
    makeContainer();
    // This successful load is what stores the copy that the second load falls back to.
    ASSERT_EQ(loadSources().size(), 1);
    const QString bad = routes.addSource(accountId, profileId);
    QJsonObject broken = routes.source(bad);
    // A source without is_active cannot be read, and a single one is enough to fail the whole
    // answer.
    broken.remove(QStringLiteral("is_active"));
    routes.updateSource(bad, {});
    backend.route("GET", QStringLiteral("/profiles/{p}/sources"), [&](const fakes::BackendRequest&) {
        // The answer holds only the broken source, so a source named "Good" in the result cannot
        // have come from it.
        return fakes::FakeResponse::json(QJsonObject{{QStringLiteral("sources"), QJsonArray{broken}}});
    });
    container->invalidate(sourcesProvider);
    const auto sources = loadSources();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources.first().name(), QStringLiteral("Good"));
}

TEST_F(SourceProvidersTest, DerivedHoldersReadTheList) {
    // b is added before a and only b has a version. The signature must depend neither on the order
    // of adding nor on each source having a version.
    const QString b = routes.addSource(accountId, profileId, {{QStringLiteral("catalog_version"), 3}});
    const QString a = routes.addSource(accountId, profileId);
    // The inactive source shows which holders filter: it is absent from the signature but still
    // counted in the name map.
    routes.addSource(accountId, profileId,
                     {{QStringLiteral("is_active"), false},
                      {QStringLiteral("catalog_version"), 8},
                      {QStringLiteral("content_sync_in_progress"), false}});
    makeContainer();
    // Before the list has loaded, the derived holders give neutral values, an empty text and
    // false, instead of waiting or failing.
    EXPECT_EQ(container->read(sourceSignatureProvider), QString());
    EXPECT_FALSE(container->read(hasMultipleSourcesProvider));
    loadSources();
    // Each part is the id, a colon and the version, with 0 standing in for a missing one. The ids
    // come from the backend in no known order, so the expected parts are sorted before they are
    // joined.
    QStringList expected{a + QStringLiteral(":0"), b + QStringLiteral(":3")};
    expected.sort();
    EXPECT_EQ(container->read(sourceSignatureProvider), expected.join(QLatin1Char('|')));
    EXPECT_TRUE(container->read(hasMultipleSourcesProvider));
    // Three names for two signature parts: the map includes the inactive source.
    EXPECT_EQ(container->read(sourceNameMapProvider).size(), 3);
    EXPECT_FALSE(container->read(anySourceActivelySyncingProvider));
}

TEST_F(SourceProvidersTest, ActivelySyncingReadsTheRawFlags) {
    struct Case {
        const char* name;
        QJsonObject fields;
        bool syncing;
    };
    // The flags count even on an inactive source. A TMDB sync counts only until its first match is
    // done, so the last two cases differ in that one flag.
    const std::vector<Case> cases = {
        {"inactive source with a content sync",
         {{QStringLiteral("is_active"), false}, {QStringLiteral("content_sync_in_progress"), true}},
         true},
        {"TMDB before its first match",
         {{QStringLiteral("tmdb_sync_in_progress"), true},
          {QStringLiteral("tmdb_initial_match_done"), false}},
         true},
        {"TMDB after its first match",
         {{QStringLiteral("tmdb_sync_in_progress"), true}, {QStringLiteral("tmdb_initial_match_done"), true}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = routes.addSource(accountId, profileId, c.fields);
        makeContainer();
        loadSources();
        EXPECT_EQ(container->read(anySourceActivelySyncingProvider), c.syncing);
        // Sources pile up on the same profile from case to case. Switching this one's flags off
        // keeps it from deciding the result of the next case.
        routes.updateSource(id, {{QStringLiteral("is_active"), false},
                                 {QStringLiteral("content_sync_in_progress"), false},
                                 {QStringLiteral("tmdb_sync_in_progress"), false}});
    }
}

TEST_F(SourceProvidersTest, PollingAsksTheNetworkEvery1500msUntilTheBackendSyncEnds) {
    const QString id =
        routes.addSource(accountId, profileId, {{QStringLiteral("content_sync_in_progress"), true}});
    makeContainer();
    // The subscription is held for the whole test, so the polling provider stays in use and its
    // timer keeps running.
    auto polling = container->listen(sourcesPollingProvider, [] {});
    // Without a loaded list no sync is known, so polling is off at first and turns on only after
    // the load below.
    EXPECT_FALSE(container->read(sourcesPollingProvider));
    loadSources();
    waitSettled();
    EXPECT_TRUE(container->read(sourcesPollingProvider));
    // Loading and settling may have sent more than one request, so the later counts are relative
    // to this number.
    const int first = listRequests();

    // Checks the edge of the interval: nothing happens at 1499 ms, and the one millisecond added
    // below completes the 1500.
    clock->advance(1499ms);
    EXPECT_EQ(listRequests(), first);
    clock->advance(1ms);
    // The reload has to finish before the clock moves again, because it is the reloaded list that
    // decides whether another poll follows.
    waitSettled();
    // The clock moves only the timers. The request itself needs real time and a running event
    // loop, hence the wait of up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRequests() == first + 1; }, 5000));
    clock->advance(1500ms);
    waitSettled();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRequests() == first + 2; }, 5000));

    // The provider learns of the end only by asking, so one more request goes out, the third, and
    // that answer turns polling off.
    routes.updateSource(id, {{QStringLiteral("content_sync_in_progress"), false}});
    clock->advance(1500ms);
    waitSettled();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRequests() == first + 3; }, 5000));
    EXPECT_FALSE(container->read(sourcesPollingProvider));
    // Ten seconds would hold six more intervals of 1500 ms, so a timer still running would show in
    // the count.
    clock->advance(10s);
    settle();
    EXPECT_EQ(listRequests(), first + 3) << "polling stops with the first reload that shows no sync";
    EXPECT_FALSE(loadSources().first().contentSyncInProgress());
}

TEST_F(SourceProvidersTest, SourceActionsSendTheContractsRequests) {
    // The source starts with a guide address, so the updates below can keep or remove it. Its
    // credentials have no password key, which the first check relies on.
    const QString id = routes.addSource(
        accountId, profileId, {{QStringLiteral("epg_url"), QStringLiteral("http://g.invalid/x.xml")}},
        {{QStringLiteral("xtream_host"), QStringLiteral("http://panel.invalid")},
         {QStringLiteral("xtream_username"), QStringLiteral("ada")}});
    makeContainer();
    const auto actions = test::waitFor(container->future(sourceActionsProvider));
    const QString path = QStringLiteral("/profiles/%1/sources/%2").arg(profileId, id);

    const SourceXtreamCredentials credentials = test::waitFor(actions->getXtreamCredentials(id));
    EXPECT_EQ(credentials.xtreamHost, QStringLiteral("http://panel.invalid"));
    EXPECT_EQ(credentials.xtreamUsername, QStringLiteral("ada"));
    EXPECT_EQ(credentials.xtreamPassword, QString()) << "a missing key reads as empty";

    // epgUrl and autoSyncEveryDays are never assigned here. Such fields are left out of the
    // request body, and the backend then keeps what it has.
    SourceUpdate keepGuide;
    keepGuide.name = QStringLiteral("Renamed");
    keepGuide.url = QStringLiteral("http://p.invalid/list.m3u");
    const Source renamed = test::waitFor(actions->update(id, keepGuide));
    EXPECT_EQ(renamed.name(), QStringLiteral("Renamed"));
    EXPECT_EQ(renamed.epgUrl(), QStringLiteral("http://g.invalid/x.xml"));
    // The latest request on this path is the update just made. Reading its body shows what was
    // sent, apart from what the backend made of it.
    QJsonObject sent = backend.requests(path).last().json().object();
    EXPECT_FALSE(sent.contains(QStringLiteral("epg_url")));
    EXPECT_FALSE(sent.contains(QStringLiteral("auto_sync_every_days")));
    // The password behaves differently from the guide address: unassigned, it is still sent, as an
    // empty text.
    EXPECT_EQ(sent.value(QStringLiteral("xtream_password")), QStringLiteral(""));

    SourceUpdate dropGuide = keepGuide;
    // Assigning an empty optional is not the same as leaving the field alone. It marks the guide
    // address for removal, which is sent as an empty text, and the returned source then has none.
    dropGuide.epgUrl = std::optional<QString>();
    dropGuide.autoSyncEveryDays = 3;
    const Source dropped = test::waitFor(actions->update(id, dropGuide));
    sent = backend.requests(path).last().json().object();
    EXPECT_EQ(sent.value(QStringLiteral("epg_url")), QStringLiteral(""));
    EXPECT_EQ(sent.value(QStringLiteral("auto_sync_every_days")).toInt(), 3);
    EXPECT_EQ(dropped.epgUrl(), std::nullopt);
    EXPECT_EQ(dropped.autoSyncEveryDays(), 3);

    // Unlinking takes the source off the profile and linking puts the same id back, so the
    // profile's id list goes from one entry to none and back to one.
    test::waitFor(actions->unlink(id));
    EXPECT_TRUE(routes.profileSourceIds(profileId).isEmpty());
    test::waitFor(actions->link(id));
    EXPECT_EQ(routes.profileSourceIds(profileId), QStringList{id});
    EXPECT_EQ(backend.requestCount("POST", path + QStringLiteral("/link")), 1);

    // Two kinds of failure: an unknown id is refused by the backend and gives a request error,
    // while the empty object below is a successful answer that cannot be read as a source.
    EXPECT_THROW(test::waitFor(actions->update(QStringLiteral("unknown"), keepGuide)), RequestError);
    backend.route("PUT", QStringLiteral("/profiles/{p}/sources/{s}"),
                  [](const fakes::BackendRequest&) { return fakes::FakeResponse::json(QJsonObject{}); });
    EXPECT_THROW(test::waitFor(actions->update(id, keepGuide)), JsonReadError);
}

TEST_F(SourceProvidersTest, MalformedProfileIdFailsWithoutARequest) {
    // The id is not a UUID, so the failure has to come from checking it before any address is
    // built from it.
    makeContainer(QStringLiteral("not-a-uuid"));
    try {
        test::waitFor(container->future(sourceActionsProvider));
        // Reached only if nothing was thrown. The message is compared too, so a failure for
        // another reason does not pass.
        FAIL() << "expected a failure";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("Invalid profile id: \"not-a-uuid\""));
    }
    int requests = 0;
    // Goes through all recorded requests instead of using listRequests(), which counts only those
    // for the fixture's valid profile id.
    for (const auto& request : backend.server().requests())
        requests += request.path.contains(QStringLiteral("/sources")) ? 1 : 0;
    EXPECT_EQ(requests, 0);
}

TEST_F(SourceProvidersTest, ResolvingImmediatelyNeverWaits) {
    makeContainer();
    // Nothing loaded yet: the empty list, without a request finishing first.
    auto resolving = resolveSourcesImmediately(*container);
    EXPECT_TRUE(test::waitFor(resolving).isEmpty());
    routes.addSource(accountId, profileId);
    // After a load the same call returns the list already held, here the one source.
    loadSources();
    EXPECT_EQ(test::waitFor(resolveSourcesImmediately(*container)).size(), 1);
}

TEST_F(SourceProvidersTest, SyncControllerFollowsASyncStartedFromSettings) {
    const QString id = routes.addSource(accountId, profileId);
    makeContainer();
    // Loaded before the profile is held back, because the controller needs a source to start and
    // this load could not finish later.
    const Source source = loadSources().first();
    // Holding the profile and then invalidating it leaves the source actions without a result,
    // since they are built from the current profile.
    holdProfile = true;
    container->invalidate(currentProfileProvider);
    const auto controller = container->read(sourceSyncControllerProvider);
    // This start has no actions to work with and does not reach the engine. It is not an error for
    // the caller either.
    controller->start(source);
    settle();
    EXPECT_TRUE(engine.calls.isEmpty()) << "actions still loading";
    EXPECT_FALSE(container->read(activeSyncForSourceProvider(id)));
    profileReleased->fire();
    test::waitFor(container->future(sourceActionsProvider));
    // The start has to be asked for again now that the actions exist, and exactly one engine run
    // results from the two calls.
    controller->start(source);
    ASSERT_EQ(engine.calls.size(), 1);
    // The holder for this source is empty until the engine reports progress; the parse phase then
    // appears as "parsing".
    engine.progress(id, SyncPhase::Parse);
    ASSERT_TRUE(container->read(activeSyncForSourceProvider(id)));
    EXPECT_EQ(container->read(activeSyncForSourceProvider(id))->status, QStringLiteral("parsing"));
    engine.succeed(engine.last(), 2, 0);
    settle();
    EXPECT_FALSE(container->read(activeSyncForSourceProvider(id)));
    // The sync's success also refreshes the source's guide, once and with force set.
    EXPECT_EQ(guideRefreshes, QStringList{id + QStringLiteral(" forced")});
}

TEST_F(SourceProvidersTest, SignOutThenAnotherSignInRunsABootSyncAgain) {
    routes.addSource(accountId, profileId);
    makeContainer();
    auto& auth = container->notifier(authProvider);
    test::waitFor(auth.setAuthenticated());

    // Not awaited yet: the future completes only after the engine's run has ended, and the test
    // has to end that run itself.
    auto trigger = container->future(bootSyncTriggerProvider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.calls.size() == 1; }, 5000));
    EXPECT_FALSE(container->read(bootSyncCompletedProvider));
    engine.succeed(engine.last());
    EXPECT_TRUE(test::waitFor(trigger));
    EXPECT_TRUE(container->read(bootSyncCompletedProvider));
    EXPECT_TRUE(std::holds_alternative<BootSyncDone>(container->read(bootSyncStateProvider)));
    // A second run in the same session returns without calling the engine, so the count stays at
    // one.
    test::waitFor(container->notifier(bootSyncStateProvider).run());
    EXPECT_EQ(engine.calls.size(), 1) << "once per session";

    test::waitFor(auth.logout());
    // Logging out puts the state back to idle, which is what allows the run below to reach the
    // engine again.
    EXPECT_TRUE(std::holds_alternative<BootSyncIdle>(container->read(bootSyncStateProvider)));

    // The next account signs in during the same run.
    const auto tokens = backend.issueTokens(accountId);
    // The tokens are stored before the state changes to authenticated, so whatever reacts to the
    // sign-in already finds them.
    test::waitFor(container->read(tokenStorageProvider)->saveTokens(tokens.accessToken, tokens.refreshToken));
    test::waitFor(auth.setAuthenticated());
    container->invalidate(sourcesProvider);
    // Kept as a pending task for the same reason as the trigger above: awaiting it before the
    // engine succeeds would never return.
    auto second = container->notifier(bootSyncStateProvider).run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.calls.size() == 2; }, 5000));
    engine.succeed(engine.last());
    test::waitFor(second);
    EXPECT_TRUE(std::holds_alternative<BootSyncDone>(container->read(bootSyncStateProvider)));
}

// The crash reports of the running app: the container's own account state,
// backend client and source actions feed the process's crash-report client,
// which sends to the configured endpoint with every secret taken out.
TEST_F(SourceProvidersTest, CrashReportsCarryTheAccountTheRequestsAndUnexpectedSyncFailures) {
    // A second server, separate from the backend, so that every request it records was sent by the
    // crash-report client.
    fakes::FakeHttpServer crashEndpoint;
    crashEndpoint.routePrefix("POST", QStringLiteral("/api/"), [](const fakes::RecordedRequest&) {
        return fakes::FakeResponse::json(QJsonObject{{QStringLiteral("id"), QStringLiteral("1")}});
    });
    ASSERT_TRUE(crashEndpoint.start());
    // The port is known only once the server runs, so telemetry is started after it, and before
    // the container makes its first request.
    Telemetry::start(QStringLiteral("http://0123456789abcdef0123456789abcdef@127.0.0.1:%1/7")
                         .arg(crashEndpoint.url(QStringLiteral("/")).port()));
    ASSERT_TRUE(Telemetry::client().isSending());

    // This text occurs only inside the error below, so finding it in the report would mean that
    // the error's address was sent unredacted.
    const QString secret = QStringLiteral("s3cr3t-Pa55");
    const QString sourceId = routes.addSource(accountId, profileId);
    makeContainer();
    auto& auth = container->notifier(authProvider);
    // Signs in through a real request carrying the password, which gives the report an account and
    // the breadcrumbs something they must not repeat.
    test::waitFor(auth.login(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234")));
    ASSERT_EQ(auth.state().status(), AuthStatus::Authenticated);
    const QString accessToken =
        test::waitFor(container->read(tokenStorageProvider)->getAccessToken()).value_or(QString());
    // Every body contains the empty text, so with an empty token the check for hidden values below
    // would tell nothing.
    ASSERT_FALSE(accessToken.isEmpty());

    const auto actions = test::waitFor(container->future(sourceActionsProvider));
    const auto failing = actions->syncWithProgress(sourceId);
    failing->listen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.calls.isEmpty(); }, 5000));
    // A plain runtime error with this wording counts as unexpected, so it is reported. The
    // password sits in the query part of an address in the middle of the message.
    engine.fail(engine.last(),
                std::make_exception_ptr(std::runtime_error(
                    QStringLiteral("panel refused http://panel.test/player_api.php?username=ada&password=%1")
                        .arg(secret)
                        .toStdString())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crashEndpoint.requests().isEmpty(); }, 5000))
        << "no report reached the endpoint";
    // The raw bytes are kept beside the parsed event, so the search for secrets covers the entire
    // body and not just chosen fields.
    const QByteArray sent = crashEndpoint.requests().first().body;
    const QJsonObject event = QJsonDocument::fromJson(sent).object();
    EXPECT_EQ(event.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
              accountId);
    // Redaction must leave the useful part: the words around the address still arrive.
    EXPECT_TRUE(sent.contains("panel refused")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("syncWithProgress")) << "the hint names where it failed";
    bool requestCrumb = false;
    // Breadcrumbs of other categories may be present too, so one entry of category "http" is
    // enough.
    for (const QJsonValue crumb :
         event.value(QStringLiteral("breadcrumbs")).toObject().value(QStringLiteral("values")).toArray())
        requestCrumb =
            requestCrumb || crumb.toObject().value(QStringLiteral("category")) == QStringLiteral("http");
    EXPECT_TRUE(requestCrumb) << "the backend requests leave breadcrumbs: " << sent.toStdString();
    // The three values reach the client by different ways: the error text, the authorised requests
    // and the login.
    for (const QString& hidden : {secret, accessToken, QStringLiteral("pw-1234")})
        EXPECT_FALSE(sent.contains(hidden.toUtf8())) << hidden.toStdString() << " was sent";

    test::waitFor(auth.logout());
    // Builds an event locally without sending it, which is enough to see that the user entry is
    // gone and not merely empty.
    const QJsonObject afterSignOut = Telemetry::client().buildEvent(CapturedError{}, std::nullopt);
    EXPECT_FALSE(afterSignOut.contains(QStringLiteral("user"))) << "sign-out forgets the account";
}

}  // namespace
}  // namespace tavix
