#include <gtest/gtest.h>

#include "base/logging/app_logger.h"
#include "core/auth/token_storage.h"
#include "core/router/router.h"
#include "core/shell/lifecycle_log.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/router_providers.h"
#include "providers/shell/startup_tasks.h"
#include "shell_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::ShellHarness;

TEST(Startup, PreparesTheFirstPageWithoutAnyNetworkRequest) {
    ShellHarness h;
    // A signed-in account with a default profile and sources.
    const QString account =
        h.backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-123456"));
    const auto tokens = h.backend.issueTokens(account);
    const auto storage = h.container->read(tokenStorageProvider);
    test::waitFor(storage->saveTokens(tokens.accessToken, tokens.refreshToken));
    test::waitFor(storage->saveDefaultProfile(*h.profileId));
    test::waitFor(storage->setPref(QStringLiteral("disclaimer_accepted"), QStringLiteral("true")));

    test::waitFor(runStartupTasks(*h.container));

    const auto startup = h.container->read(startupCacheProvider);
    EXPECT_TRUE(startup->hasTokens);
    EXPECT_EQ(startup->defaultProfileId, h.profileId);
    EXPECT_TRUE(h.container->read(cacheServiceProvider)->isEnabled());

    const auto router = h.container->read(routerProvider);
    ASSERT_TRUE(router);
    EXPECT_FALSE(router->location().isEmpty());
    EXPECT_TRUE(h.backend.server().requests().isEmpty())
        << "first request: " << h.backend.server().requests().first().path.toStdString();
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
    ASSERT_EQ(entries.size(), cases.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].tag(), QStringLiteral("app"));
        EXPECT_EQ(entries[i].level(), LogLevel::Info);
        EXPECT_EQ(entries[i].message(), cases[i].second);
    }
}

}  // namespace
}  // namespace tavix
