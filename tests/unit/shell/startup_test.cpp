/*
 * Checks which page the app opens on and what it knows by then, with a keychain that answers at
 * once and with one that stays silent. The tests fill preferences or the keychain first, run the
 * start-up tasks, and only then read the router, whose first location depends on what those tasks
 * left in the startup cache. With a SilentSecureStore the router is checked twice: before
 * answer(), when only the preferences can be known, and after it, when the auth status and the
 * location may move on. The last test stands apart and checks the log lines for application
 * states.
 */
#include <gtest/gtest.h>

#include "base/logging/app_logger.h"
#include "core/auth/auth_status.h"
#include "core/auth/token_storage.h"
#include "core/router/router.h"
#include "core/shell/lifecycle_log.h"
#include "core/startup/startup_cache.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/cache_providers.h"
#include "providers/router_providers.h"
#include "providers/shell/startup_tasks.h"
#include "shell_harness.h"
#include "silent_secure_store.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::ShellHarness;
using test::SilentSecureStore;

TEST(Startup, PreparesTheFirstPageWithoutAnyNetworkRequest) {
    ShellHarness h;
    // A signed-in account with a default profile and sources.
    const QString account =
        h.backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-123456"));
    // The tokens are issued by the fake backend directly, not through a login call, so the request
    // list is still empty when the last check looks at it.
    const auto tokens = h.backend.issueTokens(account);
    const auto storage = h.container->read(tokenStorageProvider);
    // Each save is waited for before the next step, so the start-up tasks find the complete set.
    test::waitFor(storage->saveTokens(tokens.accessToken, tokens.refreshToken));
    test::waitFor(storage->saveDefaultProfile(*h.profileId));
    test::waitFor(storage->setPref(QStringLiteral("disclaimer_accepted"), QStringLiteral("true")));

    test::waitFor(runStartupTasks(*h.container));

    const auto startup = h.container->read(startupCacheProvider);
    EXPECT_EQ(startup->defaultProfileId, h.profileId);
    EXPECT_TRUE(h.container->read(cacheServiceProvider)->isEnabled());

    // Read only after the start-up tasks: the location it opens on has to come from the values
    // they prepared.
    const auto router = h.container->read(routerProvider);
    ASSERT_TRUE(router);
    // A store that answers at once has answered before the first page.
    EXPECT_TRUE(startup->tokensKnown);
    EXPECT_TRUE(startup->hasTokens);
    EXPECT_EQ(router->location(), QStringLiteral("/home"));
    // The streamed text is evaluated only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(h.backend.server().requests().isEmpty())
        << "first request: " << h.backend.server().requests().first().path.toStdString();
}

// The values a signed-in user's preference file holds.
void storeSignedInPreferences(ShellHarness& h) {
    // With these values the preferences alone describe a returning user, and the keychain is
    // needed for the tokens only. The migration flag is set here and left out in
    // SettingsMovedOutOfTheKeychainCountOnceTheyArrive, where the settings still have to move.
    for (const auto& [key, value] : QList<QPair<QString, QString>>{
             {QStringLiteral("disclaimer_accepted"), QStringLiteral("true")},
             {QStringLiteral("default_profile_id"), *h.profileId},
             {QStringLiteral("has_sources_hint"), QStringLiteral("true")},
             {QLatin1String(TokenStorage::kMigratedFlag), QStringLiteral("true")},
         })
        test::waitFor(h.preferences->setString(key, value));
}

// Runs the start-up tasks without letting a hung one hang the test.
bool prepareFirstPage(ShellHarness& h) {
    // The task is kept in a local and polled, where test::waitFor would wait for its end. False
    // means that the tasks were still not ready when waitUntil gave up.
    auto preparing = runStartupTasks(*h.container);
    return ShellHarness::waitUntil([&] { return preparing.isReady(); });
}

TEST(Startup, ASilentKeychainDoesNotHoldUpTheFirstPage) {
    struct Case {
        const char* name;
        bool tokensStored;
        QString pageAfterAnswer;
        AuthStatus statusAfterAnswer;
    };
    // Both cases start from the same preferences, so they must look alike until the keychain
    // answers; only then does the lack of tokens lead from /home to /login.
    const QList<Case> cases{
        {"tokens stored", true, QStringLiteral("/home"), AuthStatus::Authenticated},
        {"no tokens", false, QStringLiteral("/login"), AuthStatus::Unauthenticated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared with the harness, so the test can still release the answer and count the calls
        // after handing the store over.
        auto keychain = std::make_shared<SilentSecureStore>();
        if (c.tokensStored) {
            // preset() writes straight to the memory behind the store: it neither waits for
            // answer() nor adds to calls().
            keychain->preset(QLatin1String(TokenStorage::kAccessToken), QStringLiteral("access"));
            keychain->preset(QLatin1String(TokenStorage::kRefreshToken), QStringLiteral("refresh"));
        }
        ShellHarness h(keychain);
        storeSignedInPreferences(h);

        ASSERT_TRUE(prepareFirstPage(h)) << "the start-up tasks waited for the keychain";
        const auto router = h.container->read(routerProvider);
        // The page a stored session gets, in its loading state, while the
        // keychain is asked.
        EXPECT_EQ(router->location(), QStringLiteral("/home"));
        EXPECT_EQ(h.container->read(authProvider).status(), AuthStatus::Checking);
        // At least one call has reached the keychain, so Checking here means a pending question
        // and not one that was never asked.
        EXPECT_GE(keychain->calls(), 1);
        // Lets queued work run, so a redirect that did not wait for the answer would show up in
        // the next check.
        ShellHarness::settle();
        EXPECT_EQ(router->location(), QStringLiteral("/home")) << "the rules moved on without an answer";

        keychain->answer();
        // answer() only queues the signal that wakes the waiting calls, so the new status and page
        // arrive through the event loop and have to be waited for.
        EXPECT_TRUE(ShellHarness::waitUntil(
            [&] { return h.container->read(authProvider).status() == c.statusAfterAnswer; }));
        EXPECT_TRUE(ShellHarness::waitUntil([&] { return router->location() == c.pageAfterAnswer; }))
            << router->location().toStdString();
        const auto startup = h.container->read(startupCacheProvider);
        // True in both cases: an answer of "no tokens" is also an answer. Only hasTokens tells the
        // two apart.
        EXPECT_TRUE(startup->tokensKnown);
        EXPECT_EQ(startup->hasTokens, c.tokensStored);
    }
}

TEST(Startup, AFreshFolderShowsTheNoticeWhileTheKeychainIsSilent) {
    auto keychain = std::make_shared<SilentSecureStore>();
    ShellHarness h(keychain);

    // Nothing is stored in the preferences, so the missing acceptance alone leads to the notice,
    // without a word from the keychain.
    ASSERT_TRUE(prepareFirstPage(h));
    const auto router = h.container->read(routerProvider);
    EXPECT_TRUE(ShellHarness::waitUntil([&] { return router->location() == QStringLiteral("/disclaimer"); }))
        << router->location().toStdString();

    keychain->answer();
    ShellHarness::settle();
    // The user is now known to be signed out, yet the notice stays in front of the login page
    // until it is accepted.
    EXPECT_EQ(router->location(), QStringLiteral("/disclaimer"));
    EXPECT_EQ(h.container->read(authProvider).status(), AuthStatus::Unauthenticated);
}

// Settings an older install kept in the secure store count once the move out
// of it is done: the notice accepted there and the default profile kept there
// take the user home, not through the notice again.
TEST(Startup, SettingsMovedOutOfTheKeychainCountOnceTheyArrive) {
    auto keychain = std::make_shared<SilentSecureStore>();
    keychain->preset(QLatin1String(TokenStorage::kAccessToken), QStringLiteral("access"));
    keychain->preset(QLatin1String(TokenStorage::kRefreshToken), QStringLiteral("refresh"));
    keychain->preset(QStringLiteral("disclaimer_accepted"), QStringLiteral("true"));
    ShellHarness h(keychain);
    // The profile id comes from the harness, so it can be preset only once the harness exists.
    // That is early enough, as no read returns before answer().
    keychain->preset(QStringLiteral("default_profile_id"), *h.profileId);
    test::waitFor(h.preferences->setString(QStringLiteral("has_sources_hint"), QStringLiteral("true")));

    ASSERT_TRUE(prepareFirstPage(h));
    const auto router = h.container->read(routerProvider);
    // The acceptance still sits in the silent keychain, so the preferences look like those of a
    // new user and the notice comes first.
    EXPECT_TRUE(ShellHarness::waitUntil([&] { return router->location() == QStringLiteral("/disclaimer"); }))
        << router->location().toStdString();
    // Declared before the task whose callback refers to it, so it is destroyed after that task.
    bool alive = true;
    auto adopting = adoptMovedSettings(*h.container, [&alive] { return alive; });

    keychain->answer();
    EXPECT_TRUE(ShellHarness::waitUntil([&] { return adopting.isReady(); }));
    EXPECT_TRUE(ShellHarness::waitUntil([&] { return router->location() == QStringLiteral("/home"); }))
        << router->location().toStdString();
    EXPECT_EQ(h.container->read(startupCacheProvider)->defaultProfileId, h.profileId);
    EXPECT_EQ(h.preferences->getString(QStringLiteral("disclaimer_accepted")), QStringLiteral("true"));
    // The setting was moved, not copied: it is in the preferences now and gone from the keychain.
    EXPECT_FALSE(keychain->value(QStringLiteral("disclaimer_accepted")));
}

TEST(Startup, LifecycleChangesAreLoggedByName) {
    AppLogger logger;
    const QList<QPair<Qt::ApplicationState, QString>> cases{
        {Qt::ApplicationActive, QStringLiteral("Lifecycle: resumed")},
        {Qt::ApplicationInactive, QStringLiteral("Lifecycle: inactive")},
        {Qt::ApplicationHidden, QStringLiteral("Lifecycle: hidden")},
        {Qt::ApplicationSuspended, QStringLiteral("Lifecycle: paused")},
    };
    for (const auto& [state, line] : cases)
        logLifecycleChange(logger, state);
    const auto entries = logger.entries();
    // Stops the test on a different count, since the loop uses one index for both lists.
    ASSERT_EQ(entries.size(), cases.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].tag(), QStringLiteral("app"));
        EXPECT_EQ(entries[i].level(), LogLevel::Info);
        EXPECT_EQ(entries[i].message(), cases[i].second);
    }
}

}  // namespace
}  // namespace tavix
