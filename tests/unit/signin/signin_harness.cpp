/*
 * Builds the services behind the sign-in tests in the order they depend on each other. The backend
 * is started before its origin is read for the base URL, the token store comes before the startup
 * cache and the client that share it, and the account state comes last. Tests then use the members
 * directly or build a second account state from authDependencies().
 */
#include "signin_harness.h"

#include <gtest/gtest.h>
#include <QTest>

#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "l10n/translations.h"
#include "wait_for.h"

namespace tavix::test {

SigninHarness::SigninHarness() {
    installTranslations(QStringLiteral("en"));
    backend = std::make_unique<fakes::FakeBackend>(clock);
    EXPECT_TRUE(backend->start());
    accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-123456"));
    tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
    startup = std::make_shared<StartupCache>(tokens, preferences);
    version = std::make_shared<AppVersion>([] {
        return AppVersion::PackageVersion{QStringLiteral("2.4.1"), QStringLiteral("57")};
    });
    rebuildClient({});
    health = std::make_shared<HealthService>(backendApiBase(backend->origin()), version, clock);

    auth = std::make_unique<AuthNotifier>(authDependencies());
    // The account state settles through the event loop, not in its constructor call. Waiting here
    // gives the tests a known start.
    EXPECT_TRUE(waitUntil([&] { return auth->isChecked(); }));
}

SigninHarness::~SigninHarness() {
    // The account state is dropped before the texts are put back to English for the next test in
    // the same process.
    auth.reset();
    installTranslations(QStringLiteral("en"));
}

// Replaces client alone: what was built earlier, auth included, was handed the previous one and
// has to be built again to use the new one.
void SigninHarness::rebuildClient(std::vector<std::shared_ptr<Interceptor>> extra) {
    BackendClientParts parts;
    parts.baseUrl = backendApiBase(backend->origin());
    parts.clock = clock;
    parts.version = version;
    parts.tokens = tokens;
    parts.health = std::make_shared<ApiHealthTracker>(clock);
    parts.sessionExpiry = sessionExpiry;
    auto standard = makeBackendClient(parts);
    if (extra.empty()) {
        client = standard;
        return;
    }
    auto chain = standard->interceptors();
    chain.insert(chain.end(), extra.begin(), extra.end());
    client = std::make_shared<HttpClient>(standard->options(), chain);
}

AuthDependencies SigninHarness::authDependencies() const {
    AuthDependencies deps;
    deps.tokens = tokens;
    deps.startup = startup;
    deps.api = client;
    deps.sessionExpiry = sessionExpiry;
    deps.clock = clock;
    deps.apiBaseUrl = backendApiBase(backend->origin());
    deps.version = version;
    return deps;
}

std::optional<QString> SigninHarness::accessToken() {
    auto task = tokens->getAccessToken();
    return test::waitFor(task);
}

bool SigninHarness::waitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

}  // namespace tavix::test
