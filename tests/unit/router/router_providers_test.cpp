/*
 * Checks which page the router opens for a given start-up state, and how it moves on when the user
 * accepts the disclaimer, signs in or picks a profile. Each test first seeds preferences, tokens
 * and backend answers in one harness, then starts a container, which loads the start-up snapshot,
 * and only then reads the router, because the first location is worked out from what is known at
 * that moment. Later changes go through notifiers or an invalidated provider. Redirects that hang
 * on an asynchronous answer are awaited, while those that follow from known state are checked
 * straight after the call.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/cache/cache_service.h"
#include "core/auth/token_storage.h"
#include "core/profiles/profile_list.h"
#include "core/startup/startup_cache.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/router_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;

const QString kA = QStringLiteral("0b7e6a2c-1d3f-4e5a-9b8c-7d6e5f4a3b2c");
const QString kB = QStringLiteral("1c8f7b3d-2e4a-4f6b-8c9d-8e7f6a5b4c3d");

// The name is the first four characters of the id, so kA reads as "0b7e" and the two profiles stay
// distinguishable in output.
QJsonObject profileJson(const QString& id, bool hasPin) {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), id.left(4)},
            {QStringLiteral("has_pin"), hasPin},
            {QStringLiteral("created_at"), QStringLiteral("2024-05-01T10:00:00Z")}};
}

// The app's holders over a FakeBackend with one account, in-memory stores and
// a disabled response cache. The account state is the real notifier, built
// from the container's own services.
struct RouterHarness {
    // The backend must be running before its origin goes into the config. Both route handlers
    // capture the harness and read profiles and sources when a request arrives, so a test may
    // assign those fields after construction, but the harness must stay at its address for as long
    // as the backend serves.
    RouterHarness() {
        backend = std::make_unique<FakeBackend>(clock);
        EXPECT_TRUE(backend->start());
        account = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        backend->route("GET", QStringLiteral("/profiles"), [this](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("profiles"), profiles}});
        });
        backend->route("GET", QStringLiteral("/users/me/sources"), [this](const BackendRequest&) {
            return FakeResponse::json(QJsonObject{{QStringLiteral("sources"), sources}});
        });
        config.backendUrl = backend->origin();
        config.dataDir = dir.path();
        config.configDir = dir.path();
    }

    // Waits for the write to finish, so that a following start or invalidate reads the new value.
    void setPref(const QString& key, const QString& value) {
        auto storing = preferences->setString(key, value);
        test::waitFor(storing);
    }

    // Puts valid tokens for the account where the container will look: this short-lived
    // TokenStorage writes to the same two stores that start hands over. Call it before start,
    // since the snapshot loaded there decides whether the first page counts as signed in.
    void storeTokens() {
        const auto issued = backend->issueTokens(account);
        TokenStorage tokens(preferences, secrets, clock);
        auto saving = tokens.saveTokens(issued.accessToken, issued.refreshToken);
        test::waitFor(saving);
    }

    // A container whose start-up snapshot is loaded, as the app's entry does
    // before the first page.
    std::unique_ptr<ProviderContainer> start() {
        auto cache = std::make_shared<CacheService>(dir.path(), backend->apiBaseUrl(), clock);
        auto c = std::make_unique<ProviderContainer>(
            clock,
            std::vector<ProviderOverride>{
                appConfigProvider.overrideWithValue(config),
                preferenceStoreProvider.overrideWithValue(preferences),
                secureStoreProvider.overrideWithValue(secrets), cacheServiceProvider.overrideWithValue(cache),
                bootSyncHooksProvider.overrideWithValue(
                    BootSyncHooks{[this] { calls << QStringLiteral("run"); },
                                  [this] { calls << QStringLiteral("reevaluate"); }}),
                authProvider.overrideWith([](Ref& ref) {
                    // Every service but the callback comes from the container, so the notifier
                    // shares its token storage, snapshot and API client with the providers the
                    // router depends on.
                    AuthDependencies deps;
                    deps.tokens = ref.read(tokenStorageProvider);
                    deps.startup = ref.read(startupCacheProvider);
                    deps.api = ref.read(apiClientProvider);
                    deps.sessionExpiry = ref.read(sessionExpiryProvider);
                    deps.clock = ref.read(clockProvider);
                    deps.apiBaseUrl = backendApiBase(ref.read(appConfigProvider).backendUrl);
                    deps.version = ref.read(appVersionProvider);
                    // The callback runs after this builder has returned, so it keeps the
                    // container's address and not the ref parameter.
                    ProviderContainer* container = &ref.container();
                    deps.invalidateForNewAccount = [container] {
                        // Profiles and sources belong to one account. Both are dropped together,
                        // so that the next read does not show the previous account's answers.
                        container->invalidate(profilesProvider);
                        container->invalidate(hasSourcesProvider);
                    };
                    return std::make_unique<AuthNotifier>(std::move(deps));
                })});
        // Awaited before the container is handed out. A router read earlier would work out its
        // first page without the stored tokens and hints.
        auto loading = c->read(startupCacheProvider)->load();
        test::waitFor(loading);
        return c;
    }

    // Runs the event loop until the condition holds, for at most ten seconds. The assertion
    // returns from this helper only, so after a timeout the test is marked as failed but carries
    // on with its next line; the message shows where the router stood.
    void settle(ProviderContainer& c, const std::function<bool()>& done) {
        ASSERT_TRUE(QTest::qWaitFor(done, 10000))
            << "location " << c.read(routerProvider)->location().toStdString();
    }

    // The harness is declared before the container in each test and so outlives it, which matters
    // because the container's hooks append to calls through this object.
    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<FakeBackend> backend;
    QString account;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppConfig config;
    QJsonArray profiles;
    // One source by default, so an account counts as set up unless a test empties the list.
    QJsonArray sources{QJsonObject{{QStringLiteral("id"), QStringLiteral("s1")}}};
    // Log of the boot sync hooks in the order they fired.
    QStringList calls;
};

TEST(RouterProvider, FirstStartThroughDisclaimerSignInAndProfileChoice) {
    RouterHarness h;
    h.profiles = {profileJson(kA, false), profileJson(kB, false)};
    auto c = h.start();
    const auto router = c->read(routerProvider);
    // Not accepted yet (the flag may still be moving out of the secure store).
    h.settle(*c, [&] { return router->location() == QStringLiteral("/disclaimer"); });
    // The rule is applied inside the call, so the location can be checked without waiting.
    router->go(QStringLiteral("/home"));
    EXPECT_EQ(router->location(), QStringLiteral("/disclaimer"));

    // The provider has already answered from the old preference, so storing the new value is
    // followed by an invalidate that makes it read again.
    h.setPref(QLatin1String(kDisclaimerAccepted), QStringLiteral("true"));
    c->invalidate(disclaimerAcceptedProvider);
    h.settle(*c, [&] { return router->location() == QStringLiteral("/login"); });

    // A shared list opens signed out; other pages lead to sign-in.
    router->go(QStringLiteral("tavix://l/abc/"));
    EXPECT_EQ(router->location(), QStringLiteral("/l/abc"));
    router->go(QStringLiteral("/settings"));
    EXPECT_EQ(router->location(), QStringLiteral("/login"));

    auto signingIn =
        c->notifier(authProvider).login(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    test::waitFor(signingIn);
    // Sources are known to exist, no default profile yet: the profile choice.
    h.settle(*c, [&] { return router->location() == QStringLiteral("/profiles"); });

    // With a profile selected, the plain profile page forwards to home. The manual=1 query keeps
    // it open, which leaves a way to switch profiles.
    c->notifier(selectedProfileIdProvider).select(kA);
    router->go(QStringLiteral("/profiles"));
    EXPECT_EQ(router->location(), QStringLiteral("/home"));
    router->go(QStringLiteral("/profiles?manual=1"));
    EXPECT_EQ(router->location(), QStringLiteral("/profiles?manual=1"));

    // The boot sync starts with the first profile and re-evaluates on a switch.
    h.settle(*c, [&] { return h.calls == QStringList{"run"}; });
    c->notifier(selectedProfileIdProvider).select(kB);
    h.settle(*c, [&] { return h.calls.size() == 2; });
    // Selecting the profile that is already active must not call a hook. Since an absent call
    // cannot be awaited, the short wait gives a wrong third entry time to show up.
    c->notifier(selectedProfileIdProvider).select(kB);
    QTest::qWait(50);
    EXPECT_EQ(h.calls, (QStringList{"run", "reevaluate"}));
}

TEST(RouterProvider, APinProtectedDefaultIsNotEnteredAutomatically) {
    RouterHarness h;
    h.profiles = {profileJson(kA, false), profileJson(kB, true)};
    h.setPref(QLatin1String(kDisclaimerAccepted), QStringLiteral("true"));
    h.setPref(QStringLiteral("default_profile_id"), kB);
    // Storing the last known list tells the router that kB has a PIN before the backend is asked.
    // The location is checked right after the first read, so a list fetched over HTTP would come
    // too late.
    h.setPref(QLatin1String(kProfilesLastKnown),
              profilesToText(profilesFromAnswer(QJsonObject{{QStringLiteral("profiles"), h.profiles}})));
    h.storeTokens();
    auto c = h.start();
    const auto router = c->read(routerProvider);
    // The in-memory store answers at once: known before the first page.
    ASSERT_TRUE(c->read(startupCacheProvider)->tokensKnown);
    ASSERT_TRUE(c->read(startupCacheProvider)->hasTokens);
    EXPECT_EQ(router->location(), QStringLiteral("/profiles"));
    // A signed-in user is sent away from sign-in, and with the default locked the target is the
    // profile choice, not home.
    router->go(QStringLiteral("/login"));
    EXPECT_EQ(router->location(), QStringLiteral("/profiles"));

    // The profile screen asked for the PIN and selected it.
    c->notifier(selectedProfileIdProvider).select(kB);
    router->go(QStringLiteral("/profiles"));
    EXPECT_EQ(router->location(), QStringLiteral("/home"));
}

// Same stored default as in the PIN test, but no last known list. Home is expected at once, so a
// missing list does not hold the default back.
TEST(RouterProvider, WithoutAPinTheDefaultProfileOpensHome) {
    RouterHarness h;
    h.profiles = {profileJson(kA, false), profileJson(kB, false)};
    h.setPref(QLatin1String(kDisclaimerAccepted), QStringLiteral("true"));
    h.setPref(QStringLiteral("default_profile_id"), kB);
    h.storeTokens();
    auto c = h.start();
    const auto router = c->read(routerProvider);
    EXPECT_EQ(router->location(), QStringLiteral("/home"));
}

TEST(RouterProvider, TheFirstHasSourcesAnswerRefreshesTheRouter) {
    RouterHarness h;
    // The backend now answers with no sources, which is what moves the router to onboarding once
    // the request completes.
    h.sources = {};
    h.setPref(QLatin1String(kDisclaimerAccepted), QStringLiteral("true"));
    h.storeTokens();
    auto c = h.start();
    const auto router = c->read(routerProvider);
    // No hint stored: the sources are taken to exist until the answer comes.
    EXPECT_EQ(router->location(), QStringLiteral("/profiles"));
    h.settle(*c, [&] { return router->location() == QStringLiteral("/onboarding"); });
    // The answer is also written back to the start-up snapshot, replacing the missing hint.
    EXPECT_EQ(c->read(startupCacheProvider)->hasSourcesHint, false);
}

TEST(RouterProvider, AKnownDisclaimerAnswerHoldsFromTheFirstPage) {
    // Preferences already moved out of the secure store: no wait for the flag.
    RouterHarness h;
    // With this flag set, an absent acceptance counts as a final "not accepted", so the provider
    // has data on its first read and does not pass through a loading state.
    h.setPref(QLatin1String(TokenStorage::kMigratedFlag), QStringLiteral("true"));
    h.storeTokens();
    h.setPref(QStringLiteral("default_profile_id"), kA);
    auto c = h.start();
    const auto router = c->read(routerProvider);
    EXPECT_EQ(c->read(disclaimerAcceptedProvider).status(), AsyncStatus::Data);
    EXPECT_EQ(router->location(), QStringLiteral("/disclaimer"));
    // A push is held back by the same rule as a go.
    router->push(QStringLiteral("/home"));
    EXPECT_EQ(router->location(), QStringLiteral("/disclaimer"));
}

}  // namespace
}  // namespace tavix
