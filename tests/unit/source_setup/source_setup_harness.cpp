/*
 * Starts the fake servers, signs in an account and builds the two clients the form works with. The
 * order matters: ports, the account and its tokens come from running servers, and the clients are
 * built from them. The form's services are lambdas that record into the harness, so it has to
 * outlive any form using them.
 */
#include "source_setup_harness.h"

#include <gtest/gtest.h>

#include "wait_for.h"

namespace tavix::test {

SetupHarness::SetupHarness() {
    backend = std::make_unique<fakes::FakeBackend>(clock);
    EXPECT_TRUE(backend->start());
    sourceRoutes = std::make_unique<fakes::FakeSourceRoutes>(*backend);
    panel = std::make_unique<fakes::FakeXtreamPanel>(kPanelUser, kPanelPassword);
    EXPECT_TRUE(panel->start());
    // Needs the panel's port, so the panel must have been started before.
    front = std::make_unique<fakes::PlainHttpFront>(panel->server().port());
    EXPECT_TRUE(front->start());
    tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
    health = std::make_shared<ApiHealthTracker>(clock);
    version = std::make_shared<AppVersion>([] {
        return AppVersion::PackageVersion{QStringLiteral("2.4.1"), QStringLiteral("57")};
    });
    accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    profileId = backend->addProfile(accountId, QStringLiteral("Ada"));
    const auto issued = backend->issueTokens(accountId);
    accessToken = issued.accessToken;
    auto saving = tokens->saveTokens(issued.accessToken, issued.refreshToken);
    // Waits until the tokens are stored, so the backend client finds them on its first request.
    test::waitFor(saving);

    BackendClientParts parts;
    parts.baseUrl = backendApiBase(backend->origin());
    parts.clock = clock;
    parts.version = version;
    parts.tokens = tokens;
    parts.health = health;
    parts.sessionExpiry = sessionExpiry;
    parts.logger = &logger;
    backendClient = makeBackendClient(parts);
    providerClient = makeProviderClient(clock, version, &logger);
}

SetupHarness::~SetupHarness() = default;

SourceSetupFormDependencies SetupHarness::formDependencies() {
    SourceSetupFormDependencies deps;
    deps.profileId = profileId;
    deps.backend = backendClient;
    deps.providerHttp = providerClient;
    deps.clock = clock;
    // Read on each call, so a test can switch the language after the form is built.
    deps.language = [this] { return language; };
    deps.showNotice = [this](const QString& text, int durationMs) { notices.append({text, durationMs}); };
    deps.afterCreated = [this]() -> QCoro::Task<void> {
        ++afterCreatedCalls;
        co_return;
    };
    return deps;
}

}  // namespace tavix::test
