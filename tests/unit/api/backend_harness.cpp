#include "backend_harness.h"

#include <gtest/gtest.h>

namespace tavix::test {

BackendHarness::BackendHarness() {
    backend = std::make_unique<fakes::FakeBackend>(clock);
    EXPECT_TRUE(backend->start());
    tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
    health = std::make_shared<ApiHealthTracker>(clock);
    version = std::make_shared<AppVersion>([] {
        return AppVersion::PackageVersion{QStringLiteral("2.4.1"), QStringLiteral(" 57 ")};
    });
    sessionExpiry->setHandler([this] { ++sessionExpiredCalls; });
    accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));

    BackendClientParts parts;
    parts.baseUrl = backendApiBase(backend->origin());
    parts.clock = clock;
    parts.version = version;
    parts.tokens = tokens;
    parts.health = health;
    parts.sessionExpiry = sessionExpiry;
    parts.logger = &logger;
    parts.locale = [] { return QLocale(QStringLiteral("fr_CA")); };
    client = makeBackendClient(parts);
}

BackendHarness::~BackendHarness() = default;

fakes::FakeBackend::Tokens BackendHarness::signIn() {
    const auto issued = backend->issueTokens(accountId);
    auto task = tokens->saveTokens(issued.accessToken, issued.refreshToken);
    test::waitFor(task);
    return issued;
}

}  // namespace tavix::test
