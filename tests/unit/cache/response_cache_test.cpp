/*
 * Checks the response cache against a live fake backend: which answers are stored, when a stored
 * copy replaces the network, and how the store survives bad start conditions. CacheHarness wires
 * one manual clock into backend, cache service and client, so a test sets the age of a stored copy
 * by advancing that clock. A plain get goes to the network and falls back to the store, while
 * options from contentCache ask the store first. SwrHarness adds a provider that reads through
 * swr, which gives the stored copy at once and may refresh it afterwards. Request counts and
 * changed bodies tell a stored answer from a live one.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/cache/cache_service.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "file_modes.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/swr.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using namespace std::chrono_literals;

// 24 * 60 * 60 * 1000 milliseconds; the clock steps and key ages below are multiples of it.
constexpr qint64 kDayMs = 86400000;

// A FakeBackend whose public "/items" route answers with `items`, a cache in a
// temporary data folder, and the backend client built with the cache's
// interceptor last.
struct CacheHarness {
    // The order matters: the backend must be running before its origin is known, the service needs
    // that origin, and the client needs the interceptor of an initialised service.
    CacheHarness() {
        backend = std::make_unique<FakeBackend>(clock);
        EXPECT_TRUE(backend->start());
        for (const char* path : {"/items", "/users/me/sources", "/big"}) {
            // The handler keeps `this` and reads `items` on each request, so a test changes the
            // next live answer by assigning to `items`. The harness must therefore stay at its
            // address while the backend runs.
            backend->route(
                "GET", QString::fromLatin1(path),
                [this, path](const BackendRequest&) {
                    // 6 MiB, a body above what the cache accepts; the size test relies on it being
                    // answered but not stored.
                    if (QByteArray(path) == "/big")
                        return FakeResponse::bytes(QByteArray(6 * 1024 * 1024, 'x'),
                                                   "application/octet-stream");
                    return FakeResponse::json(QJsonObject{{QStringLiteral("items"), items}});
                },
                FakeBackend::Access::Public);
        }
        service = std::make_shared<CacheService>(dir.path(), backendApiBase(backend->origin()), clock);
        auto init = service->init();
        // Wait here, because buildClient takes the interceptor once and a service without an open
        // store hands out a null one.
        test::waitFor(init);
        buildClient();
    }

    void buildClient() {
        BackendClientParts parts;
        parts.baseUrl = backendApiBase(backend->origin());
        parts.clock = clock;
        parts.version = std::make_shared<AppVersion>([] { return AppVersion::PackageVersion{}; });
        parts.tokens =
            std::make_shared<TokenStorage>(preferences, std::make_shared<MemorySecureStore>(), clock);
        parts.health = std::make_shared<ApiHealthTracker>(clock);
        parts.sessionExpiry = std::make_shared<SessionExpiry>();
        parts.responseCache = service->interceptor();
        client = makeBackendClient(parts);
    }

    // Without options the request uses the defaults: network first, with the stored copy only as a
    // fallback. The call blocks until the answer is in, and a failed request throws RequestError
    // to the test.
    HttpResponse get(const QString& path, std::optional<RequestOptions> options = std::nullopt) {
        auto task = client->get(path, options.value_or(RequestOptions()));
        return test::waitFor(task);
    }

    // Declared first so that it is destroyed last: client, service and backend are released before
    // the folder is removed.
    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<CacheService> service;
    std::shared_ptr<HttpClient> client;
    QJsonArray items{QStringLiteral("first")};
};

TEST(ResponseCache, StoredAnswerServedWhenTheBackendFailsOrIsUnreachable) {
    struct Case {
        const char* name;
        std::optional<InjectedFailure> failure;
        bool served;
    };
    // The fallback depends on the exact status and not on the whole 5xx range: 501 is passed on as
    // an error just like 404.
    const std::vector<Case> cases = {
        {"500", InjectedFailure::status(500), true},       {"502", InjectedFailure::status(502), true},
        {"503", InjectedFailure::status(503), true},       {"504", InjectedFailure::status(504), true},
        {"unreachable", InjectedFailure::dropped(), true}, {"404", InjectedFailure::status(404), false},
        {"501", InjectedFailure::status(501), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so no stored copy, clock step or injected failure carries
        // over from the case before.
        CacheHarness h;
        const HttpResponse live = h.get(QStringLiteral("/items"));
        EXPECT_FALSE(live.servedFromStore());
        // Older than the maximum age: the fallback still serves it.
        h.clock->advance(std::chrono::milliseconds(10 * kDayMs));
        // The backend would now say "second", so a body of "first" can only have come from the
        // store.
        h.items = QJsonArray{QStringLiteral("second")};
        h.backend->injectFailure("GET", QStringLiteral("/items"), *c.failure);
        if (c.served) {
            const HttpResponse stored = h.get(QStringLiteral("/items"));
            EXPECT_TRUE(stored.servedFromStore());
            EXPECT_EQ(stored.status, 200);
            EXPECT_EQ(stored.json.toObject().value(QLatin1String("items")).toArray(),
                      QJsonArray{QStringLiteral("first")});
        } else {
            // A stored copy exists here too, but this status must reach the caller as an error.
            EXPECT_THROW(h.get(QStringLiteral("/items")), RequestError);
        }
    }

    // With nothing stored there is nothing to fall back on, so even a 503 throws.
    CacheHarness empty;
    empty.backend->injectFailure("GET", QStringLiteral("/items"), InjectedFailure::status(503));
    EXPECT_THROW(empty.get(QStringLiteral("/items")), RequestError);
}

TEST(ResponseCache, StoreFirstServesFreshCopiesOnlyAndKeysByQuery) {
    CacheHarness h;
    h.get(QStringLiteral("/items"));
    h.items = QJsonArray{QStringLiteral("second")};
    const auto storeFirst = h.service->contentCache();
    ASSERT_TRUE(storeFirst.has_value());

    // The clock has not moved since the first get, so the copy is fresh. The request count of 1
    // proves that the backend was not asked again.
    const HttpResponse fresh = h.get(QStringLiteral("/items"), storeFirst);
    EXPECT_TRUE(fresh.servedFromStore());
    EXPECT_EQ(h.backend->requestCount("GET", QStringLiteral("/items")), 1);

    // The copied options differ only in `limit=20`. The copy stored without a query must not
    // answer this request, or lists of different lengths would be mixed up.
    RequestOptions withQuery = *storeFirst;
    withQuery.query.addQueryItem(QStringLiteral("limit"), QStringLiteral("20"));
    EXPECT_FALSE(h.get(QStringLiteral("/items"), withQuery).servedFromStore());

    // An age of exactly 7 days (604,800,000 ms) already counts as too old for store-first reads,
    // although the failure fallback above still serves a copy of 10 days.
    h.clock->advance(std::chrono::milliseconds(7 * kDayMs));
    const HttpResponse old = h.get(QStringLiteral("/items"), storeFirst);
    EXPECT_FALSE(old.servedFromStore());
    EXPECT_EQ(old.json.toObject().value(QLatin1String("items")).toArray(),
              QJsonArray{QStringLiteral("second")});
}

TEST(ResponseCache, WhatNeverEntersTheStore) {
    CacheHarness h;
    const auto storeFirst = h.service->contentCache();
    // Too large: answered, not stored.
    EXPECT_EQ(h.get(QStringLiteral("/big")).body.size(), 6 * 1024 * 1024);
    // Asked store first, a stored body would come back marked as such; a live answer shows that
    // the first get left nothing behind.
    EXPECT_FALSE(h.get(QStringLiteral("/big"), storeFirst).servedFromStore());
    // Source lists carry provider credentials.
    h.get(QStringLiteral("/users/me/sources"));
    EXPECT_FALSE(h.get(QStringLiteral("/users/me/sources"), storeFirst).servedFromStore());
    // The loop has work only if a file was left behind, and then reports whether it mentions the
    // source list. The count after it requires that neither of the two answers was written.
    const auto files = QDir(h.service->folder()).entryList({QStringLiteral("*.rcache")}, QDir::Files);
    for (const QString& name : files) {
        QFile file(QDir(h.service->folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("sources"));
    }
    EXPECT_EQ(files.size(), 0);
}

TEST(ResponseCache, TheStoreAndItsFilesAreOwnerOnlyWhateverTheUmask) {
    // Set before the harness creates anything. Under 022 a folder created with 0777 ends as 0755
    // and a file created with 0666 as 0644, so 0700 and 0600 below must come from the cache's own
    // choice of modes.
    const test::Umask umask(022);
    CacheHarness h;
    EXPECT_EQ(test::modeOf(h.service->folder()), 0700u);
    h.get(QStringLiteral("/items"));
    const QDir folder(h.service->folder());
    // Takes in all files, hidden ones too, not just `*.rcache`, so side files of the store are
    // held to the same mode.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    // Without a file the loop would check nothing and pass.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files)
        EXPECT_EQ(test::modeOf(folder.filePath(name)), 0600u) << name.toStdString();
}

TEST(CacheService, StartupGuardWipeAndRetryAndDisabledCache) {
    QTemporaryDir dir;
    auto clock = std::make_shared<ManualClock>();
    // Tests both sides of the limit: a file of exactly kStartupFileLimit bytes is kept, one byte
    // more gets it wiped.
    for (const qint64 size : {CacheService::kStartupFileLimit, CacheService::kStartupFileLimit + 1}) {
        const QString folder = QDir(dir.path()).filePath(QLatin1String(CacheService::kFolderName));
        // Repeated in each round because the folder may be gone after a wipe; mkpath also succeeds
        // when it already exists.
        QDir().mkpath(folder);
        QFile big(QDir(folder).filePath(QStringLiteral("a.rcache")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // Sets the length directly, so no buffer of that size has to be built and written.
        ASSERT_TRUE(big.resize(size));
        big.close();
        CacheService service(dir.path(), QStringLiteral("http://x/api"), clock);
        auto init = service.init();
        test::waitFor(init);
        // Holds in both rounds: wiping an oversized store leaves the cache usable.
        EXPECT_TRUE(service.isEnabled());
        EXPECT_EQ(QFile::exists(big.fileName()), size == CacheService::kStartupFileLimit);
        QFile::remove(big.fileName());
    }

    // A file where the folder belongs: wiped, and the retry opens the store.
    QTemporaryDir other;
    QFile blocker(QDir(other.path()).filePath(QLatin1String(CacheService::kFolderName)));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CacheService retried(other.path(), QStringLiteral("http://x/api"), clock);
    auto retry = retried.init();
    test::waitFor(retry);
    EXPECT_TRUE(retried.isEnabled());

    // A data folder under a file cannot be created: no cache for the run.
    QTemporaryDir third;
    QFile plain(QDir(third.path()).filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The path runs through a regular file, so neither the first try nor a retry can create the
    // folder.
    CacheService disabled(plain.fileName() + QStringLiteral("/data"), QStringLiteral("http://x/api"), clock);
    auto failing = disabled.init();
    test::waitFor(failing);
    EXPECT_FALSE(disabled.isEnabled());
    // A disabled cache gives a null interceptor and empty options, so callers must test for both.
    // init and clear still complete without throwing.
    EXPECT_EQ(disabled.interceptor(), nullptr);
    EXPECT_FALSE(disabled.contentCache().has_value());
    EXPECT_FALSE(disabled.networkRefresh().has_value());
    auto clearing = disabled.clear();
    test::waitFor(clearing);
}

TEST(CacheService, ConcurrentClearsShareOneRunAndEmptyTheStore) {
    CacheHarness h;
    h.get(QStringLiteral("/items"));
    // Neither task is awaited before the other starts, so the second call meets a clear that may
    // still be running. Both must complete.
    auto first = h.service->clear();
    auto second = h.service->clear();
    test::waitFor(first);
    test::waitFor(second);
    EXPECT_FALSE(h.get(QStringLiteral("/items"), h.service->contentCache()).servedFromStore());
    auto third = h.service->clear();
    test::waitFor(third);
    // With the backend failing, any copy left in the store would be served as the fallback. The
    // throw therefore shows that the third clear, started after the others had ended, emptied the
    // store again.
    h.backend->injectFailure("GET", QStringLiteral("/items"), InjectedFailure::status(503));
    EXPECT_THROW(h.get(QStringLiteral("/items")), RequestError);
}

TEST(Swr, TimeKeySortsQueryPairs) {
    // An empty query adds no question mark. Otherwise pairs are joined in key order, so `type,
    // country` becomes `country=FR&type=movie` and the same query shares one timestamp however it
    // was put together.
    EXPECT_EQ(swrTimeKey(QStringLiteral("/profiles"), {}), QStringLiteral("swr_ts:/profiles"));
    EXPECT_EQ(
        swrTimeKey(QStringLiteral("/p/1/providers"), {{QStringLiteral("type"), QStringLiteral("movie")},
                                                      {QStringLiteral("country"), QStringLiteral("FR")}}),
        QStringLiteral("swr_ts:/p/1/providers?country=FR&type=movie"));
}

// A holder reading "/items" through swr, counting its builds.
struct SwrHarness : CacheHarness {
    // Without a window each build is followed by a refresh; with one, the age of the stored
    // timestamp decides. The builder keeps `this`, so the harness must outlive its containers.
    explicit SwrHarness(std::optional<std::chrono::milliseconds> window = std::nullopt)
        : holder("items", [this, window](Ref& ref) -> QCoro::Task<QString> {
              ++builds;
              auto read = swr(ref, client, QStringLiteral("/items"), query, window);
              const HttpResponse response = co_await read;
              co_return response.json.toObject().value(QLatin1String("items")).toArray().at(0).toString();
          }) {}

    // Each call gives a new container with no provider state but the same cache and preferences,
    // which acts like a restart of the app over its stored data.
    std::unique_ptr<ProviderContainer> container() {
        return std::make_unique<ProviderContainer>(
            clock, std::vector<ProviderOverride>{cacheServiceProvider.overrideWithValue(service),
                                                 preferenceStoreProvider.overrideWithValue(preferences)});
    }
    // `requests` counts from the creation of the harness, not from the last settle, and is a lower
    // bound. Tests that need an exact number compare requestCount themselves.
    void settle(ProviderContainer& c, int requests) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return h().backend->requestCount("GET", QStringLiteral("/items")) >= requests &&
                       !c.read(holder).isLoading();
            },
            10000));
        // One more turn of the event loop, so work queued by the last answer can run before the
        // test looks at the result.
        QTest::qWait(0);
    }
    SwrHarness& h() { return *this; }

    // Read at build time, so a test may fill it after construction as long as nothing listens yet.
    QMap<QString, QString> query;
    int builds = 0;
    Provider<QString> holder;
};

TEST(Swr, RefreshRebuildsTheHolderOnlyWhenTheBodyChanged) {
    SwrHarness h;
    auto c = h.container();
    // The handle stays in scope so that the holder keeps a listener for the whole test.
    auto listening = c->listen(h.holder, [] {});
    // A miss goes to the network and is still refreshed.
    h.settle(*c, 2);
    EXPECT_EQ(c->read(h.holder).value(), QStringLiteral("first"));
    EXPECT_EQ(h.builds, 1);

    h.items = QJsonArray{QStringLiteral("second")};
    c->invalidate(h.holder);
    // Build 2 takes "first" from the store and its refresh (request 3) brings "second". That
    // triggers build 3, whose own refresh (request 4) finds the same body and so ends the chain.
    h.settle(*c, 4);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return c->read(h.holder).value() == QStringLiteral("second"); }, 10000));
    // Stored copy first, then the changed body rebuilt it once from the store.
    EXPECT_EQ(h.builds, 3);
}

TEST(Swr, RevalidationWindow) {
    const auto window = std::chrono::milliseconds(7 * kDayMs);
    struct Case {
        const char* name;
        std::optional<qint64> keyAgeMs;
        bool refreshes;
    };
    const std::vector<Case> cases = {
        {"key 3 days old", 3 * kDayMs, false},
        {"key 8 days old", 8 * kDayMs, true},
        {"no key", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwrHarness h(window);
        h.query = {{QStringLiteral("limit"), QStringLiteral("20")}};
        const QString key = swrTimeKey(QStringLiteral("/items"), h.query);
        {
            // A miss: network, key written, no refresh.
            auto first = h.container();
            auto listening = first->listen(h.holder, [] {});
            h.settle(*first, 1);
            // settle accepts more requests than asked for; this check rules out a refresh after
            // the miss.
            EXPECT_EQ(h.backend->requestCount("GET", QStringLiteral("/items")), 1);
            EXPECT_EQ(h.preferences->getString(key), QString::number(h.clock->nowMs()));
        }
        // The stored body is only one second old in each case, so it is the age of the key, and
        // not that of the copy, that decides about the refresh.
        h.clock->advance(std::chrono::milliseconds(1000));
        if (c.keyAgeMs) {
            // Writes the key as swr does, in milliseconds as decimal text, but dated back: 3 days
            // lie inside the 7-day window, 8 days outside.
            auto storing = h.preferences->setString(key, QString::number(h.clock->nowMs() - *c.keyAgeMs));
            test::waitFor(storing);
        } else {
            auto removing = h.preferences->remove(key);
            test::waitFor(removing);
        }
        auto second = h.container();
        auto listening = second->listen(h.holder, [] {});
        h.settle(*second, c.refreshes ? 2 : 1);
        EXPECT_EQ(h.backend->requestCount("GET", QStringLiteral("/items")), c.refreshes ? 2 : 1);
        if (c.refreshes) {
            // The request is counted before its answer is handled, so the new timestamp may arrive
            // a little later.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return h.preferences->getString(key) == QString::number(h.clock->nowMs()); }, 10000));
        }
    }
}

}  // namespace
}  // namespace tavix
