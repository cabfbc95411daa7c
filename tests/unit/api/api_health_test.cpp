/*
 * Checks which outcomes of a call mark the API as degraded and what ends that state. Calls go
 * through the harness's client, which reports to the tracker in h.health, and time passes on a
 * manual clock, so the 30-second window can be tested to the second. Further tests cover stored
 * answers, the separate ping and the provider that exposes the state.
 */
#include <gtest/gtest.h>

#include "backend_harness.h"
#include "core/api/health_service.h"
#include "core/api/offline_action_exception.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::BackendHarness;

// Gives each test a route that answers at once and one that never does. Both are public, so no
// test has to sign in first.
class ApiHealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.backend->route(
            "GET", QStringLiteral("/ping"),
            [](const BackendRequest&) { return FakeResponse::json(QJsonObject{}); },
            FakeBackend::Access::Public);
        h.backend->route(
            "GET", QStringLiteral("/slow"), [](const BackendRequest&) { return FakeResponse::hanging(); },
            FakeBackend::Access::Public);
    }
    // Runs a call to its end and drops its RequestError, because the callers look only at what it
    // did to the tracker.
    void call(const QString& path, RequestOptions options = {}) {
        auto task = h.client->get(path, options);
        try {
            test::waitFor(task);
        } catch (const RequestError&) {
        }
    }
    void failWith(int status) {
        // The failure is used up by one request, so the next call to /ping succeeds again.
        h.backend->injectFailure("GET", QStringLiteral("/ping"), InjectedFailure::status(status).times(1));
        call(QStringLiteral("/ping"));
    }

    BackendHarness h;
};

TEST_F(ApiHealthTest, ServerFailureDegradesFor30sAndALaterOneMovesTheEnd) {
    failWith(502);
    EXPECT_TRUE(h.health->isDegraded());
    h.clock->advance(20s);
    failWith(502);
    // The second failure came at 20 s and moved the end from 30 s to 50 s. This step reaches 49 s.
    h.clock->advance(29s);
    EXPECT_TRUE(h.health->isDegraded());
    h.clock->advance(1s);  // 50 s after the first failure
    EXPECT_FALSE(h.health->isDegraded());
}

TEST_F(ApiHealthTest, FreshSuccessClearsAtOnce) {
    failWith(500);
    ASSERT_TRUE(h.health->isDegraded());
    call(QStringLiteral("/ping"));
    EXPECT_FALSE(h.health->isDegraded());
    // A success also removes the timer that would have ended the window.
    EXPECT_EQ(h.clock->pendingTimers(), 0);
}

TEST_F(ApiHealthTest, WhichFailuresCount) {
    struct Case {
        QString name;
        std::function<void()> act;
        bool degrades;
    };
    // A 404 or 401 shows a server that works, so neither counts. 408 does count, although it is a
    // 4xx status too.
    const QList<Case> cases = {
        {QStringLiteral("404"), [&] { failWith(404); }, false},
        {QStringLiteral("401"), [&] { failWith(401); }, false},
        {QStringLiteral("408"), [&] { failWith(408); }, true},
        {QStringLiteral("503"), [&] { failWith(503); }, true},
        {QStringLiteral("dropped"),
         [&] {
             // Qt sends once more on a fresh connection when a reused one closes.
             h.backend->injectFailure("GET", QStringLiteral("/ping"), InjectedFailure::dropped());
             call(QStringLiteral("/ping"));
             // This failure has no limit on its uses, so it has to be removed or it would drop the
             // calls of later cases too.
             h.backend->clearFailures();
         },
         true},
        {QStringLiteral("receive time-out"),
         [&] {
             auto task = h.client->get(QStringLiteral("/slow"));
             // The clock may move only once the 30-second timer is the next one due. Advancing
             // earlier could miss that timer and leave the call hanging.
             BackendHarness::waitUntil([&] { return h.clock->nextDueIn() == 30s; });
             h.clock->advance(30s);
             try {
                 test::waitFor(task);
             } catch (const RequestError&) {
             }
         },
         true},
        {QStringLiteral("cancelled"),
         [&] {
             CancelToken token;
             token.cancel();
             RequestOptions options;
             options.cancel = token;
             call(QStringLiteral("/ping"), options);
         },
         false},
        {QStringLiteral("provider host time-out"),
         [&] {
             // A full URL is used in place of a path. Its time-out must not count, even though the
             // request is aimed at the same fake server.
             auto task = h.client->get(h.backend->server().url(QStringLiteral("/api/slow")).toString());
             h.clock->advance(10s);
             try {
                 test::waitFor(task);
             } catch (const RequestError&) {
             }
         },
         false},
    };
    for (const auto& c : cases) {
        // Clears what the previous case left behind, so that each result comes from its own act.
        h.health->recordSuccess();
        c.act();
        EXPECT_EQ(h.health->isDegraded(), c.degrades) << c.name.toStdString();
    }
}

// Pretends to be the response cache: answers every request from its store.
class StoreAnswers : public Interceptor {
public:
    QCoro::Task<HookResult> onRequest(HttpRequest& request) override {
        HttpResponse stored;
        stored.status = 200;
        stored.request = request;
        // This mark sets the answer apart from one that came over the network; its status alone
        // would look like a fresh success.
        stored.extra.insert(QLatin1String(HttpResponse::kServedFromStore), true);
        co_return HookResult::resolve(stored);
    }
};

TEST_F(ApiHealthTest, AnswersFromTheStoreDoNotEndTheDegradedState) {
    BackendClientParts parts;
    parts.baseUrl = h.backend->apiBaseUrl();
    parts.clock = h.clock;
    parts.version = h.version;
    parts.tokens = h.tokens;
    // The tracker is shared with the harness's client, so the failure sent through that client
    // below also degrades the state seen here.
    parts.health = h.health;
    parts.sessionExpiry = h.sessionExpiry;
    parts.logger = &h.logger;
    parts.responseCache = std::make_shared<StoreAnswers>();
    auto cached = makeBackendClient(parts);
    ASSERT_EQ(cached->interceptors().size(), 7u);
    failWith(500);
    auto task = cached->get(QStringLiteral("/ping"));
    EXPECT_EQ(test::waitFor(task).status, 200);
    EXPECT_TRUE(h.health->isDegraded());
}

TEST_F(ApiHealthTest, PingIsItsOwnProbe) {
    HealthService service(h.backend->apiBaseUrl(), h.version, h.clock);
    auto ok = service.ping();
    EXPECT_TRUE(test::waitFor(ok));
    EXPECT_EQ(h.backend->requests(QStringLiteral("/health")).last().header("X-App-Version"), "2.4.1+57");

    h.backend->injectFailure("GET", QStringLiteral("/health"), InjectedFailure::status(503).times(1));
    auto down = service.ping();
    EXPECT_FALSE(test::waitFor(down));

    h.backend->injectFailure("GET", QStringLiteral("/health"), InjectedFailure::hanging().times(1));
    auto silent = service.ping();
    BackendHarness::waitUntil([&] { return h.backend->requests(QStringLiteral("/health")).size() == 3; });
    // Both waits come before the clock moves: the third ping must have reached the backend, and
    // its 3-second limit must be the next timer due.
    BackendHarness::waitUntil([&] { return h.clock->nextDueIn() == 3s; });
    h.clock->advance(3s);
    EXPECT_FALSE(test::waitFor(silent));
    // The two failed pings were not reported to the harness's tracker.
    EXPECT_FALSE(h.health->isDegraded());
}

TEST(ApiHealthProviders, DegradedHolderFollowsTheTracker) {
    auto clock = std::make_shared<ManualClock>();
    // In-memory stores take the place of the real ones, so the container needs no preferences or
    // secrets from the system.
    ProviderContainer container(
        clock, {preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
                secureStoreProvider.overrideWithValue(std::make_shared<MemorySecureStore>())});
    auto tracker = container.read(apiHealthTrackerProvider);
    EXPECT_FALSE(container.read(isApiDegradedProvider));
    tracker->recordFailure();
    EXPECT_TRUE(container.read(isApiDegradedProvider));
    // Nothing calls the tracker here; the end of the window alone must change the provider's
    // value.
    clock->advance(30s);
    EXPECT_FALSE(container.read(isApiDegradedProvider));
}

}  // namespace
}  // namespace tavix
