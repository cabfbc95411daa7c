/*
 * Checks skip segments from the JSON body up to the provider that fetches them for an episode. The
 * plain tests cover parsing, the choice of the active segment for a position, and the key's
 * equality and hash. The provider tests run a real container against a fake backend on loopback:
 * they set a reply, listen until the holder has settled, then compare its value and the number of
 * requests. Virtual time drives the container's lingering, while network replies are awaited in
 * real time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include "base/config/app_config.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/auth/token_storage.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_skip_segment_routes.h"
#include "fakes/time/manual_clock.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/skip_segment_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeSkipSegmentRoutes;
using fakes::InjectedFailure;

// Text that does not parse yields an empty object, and so a value without segments; a typing
// mistake in a case's JSON would therefore look like "nothing valid".
SkipSegments parse(const char* json) {
    return SkipSegments::fromJson(QJsonDocument::fromJson(json).object());
}

TEST(SkipSegmentsTest, ParsingKeepsEachValidSegmentOnItsOwn) {
    const SkipSegment intro{SkipSegmentType::Intro, 0, 90000};
    const SkipSegment recap{SkipSegmentType::Recap, 1000, 5000};
    const SkipSegment outro{SkipSegmentType::Outro, 2500000, 2600000};
    struct Case {
        const char* name;
        const char* json;
        SkipSegments expected;
    };
    // The expected values are in the order intro, recap, outro. A segment needs two whole numbers,
    // a start of at least 0 and an end after the start, so 5000 to 5000 is refused while an intro
    // starting at 0 is fine. A bad segment empties its own place only: in the second and third
    // mixed cases the intro and outro survive the bad recap.
    const std::vector<Case> cases = {
        {"all three",
         R"({"intro":{"start_ms":0,"end_ms":90000},"recap":{"start_ms":1000,"end_ms":5000},
             "outro":{"start_ms":2500000,"end_ms":2600000}})",
         {intro, recap, outro}},
        {"nothing", "{}", {}},
        {"a recap ending where it starts",
         R"({"intro":{"start_ms":0,"end_ms":90000},"recap":{"start_ms":5000,"end_ms":5000},
             "outro":{"start_ms":2500000,"end_ms":2600000}})",
         {intro, std::nullopt, outro}},
        {"a real number for start_ms",
         R"({"intro":{"start_ms":0,"end_ms":90000},"recap":{"start_ms":1.5,"end_ms":5000},
             "outro":{"start_ms":2500000,"end_ms":2600000}})",
         {intro, std::nullopt, outro}},
        {"numbers as text", R"({"intro":{"start_ms":"0","end_ms":"90000"}})", {}},
        {"a negative start", R"({"intro":{"start_ms":-1,"end_ms":90000}})", {}},
        {"an end before the start", R"({"outro":{"start_ms":9,"end_ms":8}})", {}},
        {"a missing end", R"({"intro":{"start_ms":0}})", {}},
        {"a segment that is not an object", R"({"intro":[0,90000],"recap":null,"outro":7})", {}},
        {"unknown keys are ignored",
         R"({"credits":{"start_ms":0,"end_ms":9},"recap":{"start_ms":1000,"end_ms":5000}})",
         {std::nullopt, recap, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.json), c.expected);
    }
}

TEST(SkipSegmentsTest, ActiveSegmentStopsOneSecondBeforeItsEnd) {
    // The intro and recap overlap from 60000, and the outro is 999 ms long, so that the order of
    // choice and the cut before the end both show.
    const SkipSegments segments{SkipSegment{SkipSegmentType::Intro, 0, 90000},
                                SkipSegment{SkipSegmentType::Recap, 60000, 120000},
                                SkipSegment{SkipSegmentType::Outro, 200000, 200999}};
    // A segment is active from its start up to, but not including, its end minus 1000. The intro
    // ends at 90000 - 1000 = 89000, where the recap takes over until 119000. The outro would have
    // to stop at 199999, before its own start of 200000, so no position falls inside it.
    const std::vector<std::pair<qint64, std::optional<SkipSegmentType>>> cases = {
        {-1, std::nullopt},
        {0, SkipSegmentType::Intro},
        {60000, SkipSegmentType::Intro},  // inside both: the intro first
        {88999, SkipSegmentType::Intro},
        {89000, SkipSegmentType::Recap},
        {118999, SkipSegmentType::Recap},
        {119000, std::nullopt},
        {200000, std::nullopt},  // shorter than a second: never active
    };
    for (const auto& [position, type] : cases) {
        const auto active = segments.activeSegmentAt(position);
        // Reduces the active segment to its type, keeping "none" as an empty optional so that both
        // outcomes compare in one line.
        EXPECT_EQ(active ? std::optional<SkipSegmentType>(active->type) : std::nullopt, type) << position;
    }
    const SkipSegments introOnly{SkipSegment{SkipSegmentType::Intro, 0, 90000}, std::nullopt, std::nullopt};
    EXPECT_TRUE(introOnly.activeSegmentAt(88999).has_value());
    EXPECT_FALSE(introOnly.activeSegmentAt(89000).has_value());
    EXPECT_FALSE(SkipSegments().activeSegmentAt(0).has_value());
}

TEST(SkipSegmentsTest, KeysCompareAndHashByAllThreeNumbers) {
    const SkipSegmentsKey key{1399, 1, 2};
    EXPECT_EQ(key, (SkipSegmentsKey{1399, 1, 2}));
    EXPECT_NE(key, (SkipSegmentsKey{1399, 2, 1}));
    EXPECT_NE(key, (SkipSegmentsKey{1398, 1, 2}));
    EXPECT_EQ(qHash(key), qHash(SkipSegmentsKey{1399, 1, 2}));
    // Swapping season and episode must change the hash; a plain sum or XOR of the three numbers
    // would give the same result for both keys.
    EXPECT_NE(qHash(key), qHash(SkipSegmentsKey{1399, 2, 1}));
}

// The holder in a container over a FakeBackend on loopback, signed in, on
// virtual time.
class SkipSegmentsProviderTest : public ::testing::Test {
protected:
    // The tokens are stored before a container exists, so the client it builds finds a signed-in
    // account. The checks are EXPECT ones because ASSERT returns from the function, which a
    // constructor does not allow.
    SkipSegmentsProviderTest() {
        EXPECT_TRUE(dir.isValid());
        EXPECT_TRUE(backend.start());
        const QString account =
            backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        const auto tokens = backend.issueTokens(account);
        test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kAccessToken), tokens.accessToken));
        test::waitFor(secrets->write(QString::fromLatin1(TokenStorage::kRefreshToken), tokens.refreshToken));
    }
    ~SkipSegmentsProviderTest() override {
        // The container goes first, while the backend, clock and stores it uses are still alive.
        // The event rounds after it let pending network and deferred-delete events run before
        // those members are destroyed.
        container.reset();
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    // Takes the address as a parameter so that a test can point the client at a backend that no
    // longer runs. Must be called before settled(), since the container is empty until then.
    void makeContainer(const QString& backendApiUrl) {
        AppConfig config;
        config.backendUrl = backendApiUrl;
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        container = std::make_unique<ProviderContainer>(
            clock, std::vector<ProviderOverride>{appConfigProvider.overrideWithValue(config),
                                                 preferenceStoreProvider.overrideWithValue(preferences),
                                                 secureStoreProvider.overrideWithValue(secrets)});
    }

    // The holder's value once its computation has ended.
    SkipSegments settled(const SkipSegmentsKey& key) {
        const auto& holder = skipSegmentsProvider(key);
        // The subscription keeps the holder in use while its request runs, and ends when this
        // function returns; callers therefore get a value whose holder has lost this listener.
        const auto keep = container->listen(holder, [] {});
        // Spins the Qt event loop for at most five real seconds; the manual clock does not move
        // meanwhile.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !container->read(holder).isLoading(); }, 5000));
        const AsyncValue<SkipSegments> state = container->read(holder);
        EXPECT_FALSE(state.hasError());
        // If there is no value, three default segments are returned. They differ from an empty
        // SkipSegments, so a missing value cannot pass for "no segments" in the failure tests.
        return state.valueOrNull().value_or(SkipSegments{SkipSegment{}, SkipSegment{}, SkipSegment{}});
    }

    int requests() const { return backend.requestCount("GET", QStringLiteral("/skip-segments")); }
    FakeSkipSegmentRoutes& routes() { return backend.skipSegments(); }

    // Shared by the backend and the container, and declared before both because the backend takes
    // it in its initializer.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    fakes::FakeBackend backend{clock};
    QTemporaryDir dir;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::unique_ptr<ProviderContainer> container;
};

TEST_F(SkipSegmentsProviderTest, TwoListenersShareOneRequestWithTheEpisodesNumbers) {
    makeContainer(backend.apiBaseUrl());
    routes().setReply(1399, 2, 5,
                      QJsonObject{{"intro", FakeSkipSegmentRoutes::range(0, 90000)},
                                  {"outro", FakeSkipSegmentRoutes::range(3000000, 3060000)}});
    const SkipSegmentsKey key{1399, 2, 5};
    const auto& holder = skipSegmentsProvider(key);
    const auto first = container->listen(holder, [] {});
    const auto second = container->listen(holder, [] {});
    const SkipSegments expected{SkipSegment{SkipSegmentType::Intro, 0, 90000}, std::nullopt,
                                SkipSegment{SkipSegmentType::Outro, 3000000, 3060000}};
    EXPECT_EQ(settled(key), expected);
    // The key is built anew here; being equal to the first one, it must lead to the same holder
    // and add no request.
    EXPECT_EQ(test::waitFor(container->future(skipSegmentsProvider(SkipSegmentsKey{1399, 2, 5}))), expected);
    ASSERT_EQ(requests(), 1);
    const auto request = backend.requests(QStringLiteral("/skip-segments")).front();
    EXPECT_EQ(request.queryValue("tmdb_id"), "1399");
    EXPECT_EQ(request.queryValue("season"), "2");
    EXPECT_EQ(request.queryValue("episode"), "5");
}

// Failures are turned into a value without segments, not an error: settled() also checks that the
// state carries none.
TEST_F(SkipSegmentsProviderTest, EveryFailureGivesTheEmptyValue) {
    makeContainer(backend.apiBaseUrl());
    struct Case {
        const char* name;
        std::function<void(const SkipSegmentsKey&)> arrange;
    };
    // The first case arranges nothing, so its episode has no reply set. The server error case sets
    // a valid intro first and fails one request only; an empty result there shows that the failure
    // was taken as final, since a second request would have found the intro.
    const std::vector<Case> cases = {
        {"an unknown episode (404)", [](const SkipSegmentsKey&) {}},
        {"a list body",
         [&](const SkipSegmentsKey& k) {
             routes().setReply(k.tmdbId, k.season, k.episode,
                               QJsonArray{FakeSkipSegmentRoutes::range(0, 90000)});
         }},
        {"a text body",
         [&](const SkipSegmentsKey& k) { routes().setReply(k.tmdbId, k.season, k.episode, "intro"); }},
        {"a server error",
         [&](const SkipSegmentsKey& k) {
             routes().setReply(k.tmdbId, k.season, k.episode,
                               QJsonObject{{"intro", FakeSkipSegmentRoutes::range(0, 90000)}});
             backend.injectFailure("GET", "/skip-segments", InjectedFailure::status(500).times(1));
         }},
        {"a body that is not JSON",
         [&](const SkipSegmentsKey&) {
             backend.injectFailure("GET", "/skip-segments", InjectedFailure::malformed().times(1));
         }},
        {"a dropped connection",
         [&](const SkipSegmentsKey&) {
             backend.injectFailure("GET", "/skip-segments", InjectedFailure::dropped().times(1));
         }},
    };
    int episode = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new episode number per case gives a new key, so no case can be answered by the value
        // an earlier one left behind.
        const SkipSegmentsKey key{77, 1, ++episode};
        c.arrange(key);
        EXPECT_EQ(settled(key), SkipSegments());
    }
    // Every case asked; Qt may send a request again after a dropped connection.
    EXPECT_GE(requests(), int(cases.size()));
}

TEST_F(SkipSegmentsProviderTest, AnUnreachableBackendGivesTheEmptyValue) {
    // The port of a backend that has gone: nothing listens there.
    auto gone = std::make_unique<fakes::FakeBackend>(clock);
    ASSERT_TRUE(gone->start());
    const QString address = gone->apiBaseUrl();
    // The backend has to be started first to obtain a port, and stopped before the container is
    // made, so the address is well formed but refuses connections.
    gone.reset();
    makeContainer(address);
    EXPECT_EQ(settled(SkipSegmentsKey{1399, 1, 1}), SkipSegments());
}

TEST_F(SkipSegmentsProviderTest, TheValueOutlivesItsListenersAndANewClientFetchesAgain) {
    makeContainer(backend.apiBaseUrl());
    routes().setReply(1399, 1, 1, QJsonObject{{"intro", FakeSkipSegmentRoutes::range(0, 90000)}});
    const SkipSegmentsKey key{1399, 1, 1};
    const SkipSegments first = settled(key);
    EXPECT_TRUE(first.intro.has_value());

    // Goes a minute past the linger time with no listener left. The holder must still exist, and
    // reading it again must not add a request.
    clock->advance(kLingerTime + std::chrono::seconds(60));
    EXPECT_TRUE(container->exists(skipSegmentsProvider(key)));
    EXPECT_EQ(settled(key), first);
    EXPECT_EQ(requests(), 1);

    // Changing the reply alone has no effect on the stored value; the next line makes the holder
    // fetch again by invalidating the client it depends on.
    routes().setReply(1399, 1, 1, QJsonObject{{"outro", FakeSkipSegmentRoutes::range(100000, 160000)}});
    container->invalidate(apiClientProvider);
    const SkipSegments again = settled(key);
    EXPECT_EQ(requests(), 2);
    // The new reply has an outro only, so the old intro must vanish: the value is replaced, not
    // merged.
    EXPECT_FALSE(again.intro.has_value());
    EXPECT_EQ(again.outro, (SkipSegment{SkipSegmentType::Outro, 100000, 160000}));
}

}  // namespace
}  // namespace tavix
