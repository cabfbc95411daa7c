/*
 * Sets up a signed-in account on a fake backend and a provider container whose settings, stores,
 * cache and migration service are replaced by ones the test controls. Tokens are saved to the
 * in-memory stores before the container is built on those same stores. The remaining methods let a
 * test get the onboarding services, add a source in advance, and look at the effects afterwards in
 * the recorded requests and the stores.
 */
#include "onboarding_harness.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QJsonDocument>
#include <QTest>

#include "core/api/cache/cache_service.h"
#include "core/auth/token_storage.h"
#include "core/lifecycle/v3_migration_service.h"
#include "l10n/translations.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/onboarding_providers.h"
#include "wait_for.h"

namespace tavix::test {

OnboardingHarness::OnboardingHarness() {
    installTranslations(QStringLiteral("en"));
    backend = std::make_unique<fakes::FakeBackend>(clock);
    EXPECT_TRUE(backend->start());
    sourceRoutes = std::make_unique<fakes::FakeSourceRoutes>(*backend);
    profileRoutes = std::make_unique<fakes::FakeProfileRoutes>(*backend, *sourceRoutes);
    accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-123456"));
    const auto issued = backend->issueTokens(accountId);
    // A short-lived helper: what it saves stays in the shared stores after it is gone.
    TokenStorage tokens(preferences, secrets, clock);
    auto saving = tokens.saveTokens(issued.accessToken, issued.refreshToken);
    test::waitFor(saving);

    config.backendUrl = backend->origin();
    config.dataDir = dir.filePath(QStringLiteral("data"));
    config.configDir = dir.filePath(QStringLiteral("config"));
    QDir().mkpath(config.dataDir);
    QDir().mkpath(config.configDir);
    // The one-time migration only ever sees folders of this test.
    auto migration = std::make_shared<V3MigrationService>(preferences, clock, config.dataDir,
                                                          dir.filePath(QStringLiteral("cache")));
    // Uses the same data folder and backend as the config, so that cache and settings agree.
    auto cache = std::make_shared<CacheService>(config.dataDir, backend->apiBaseUrl(), clock);
    container = std::make_unique<ProviderContainer>(
        clock, std::vector<ProviderOverride>{appConfigProvider.overrideWithValue(config),
                                             preferenceStoreProvider.overrideWithValue(preferences),
                                             secureStoreProvider.overrideWithValue(secrets),
                                             cacheServiceProvider.overrideWithValue(cache),
                                             v3MigrationServiceProvider.overrideWithValue(migration)});
}

OnboardingHarness::~OnboardingHarness() {
    // The container is built over the backend, stores and clock, so it goes first. Resetting it
    // here keeps that order even if the members are rearranged.
    container.reset();
}

OnboardingServices OnboardingHarness::services() {
    return makeOnboardingServices(*container);
}

QList<fakes::RecordedRequest> OnboardingHarness::profilePosts() const {
    QList<fakes::RecordedRequest> posts;
    for (const auto& request : backend->requests(QStringLiteral("/profiles"))) {
        // Other methods on the same path, such as a GET of the list, are left out.
        if (request.method == "POST")
            posts.append(request);
    }
    return posts;
}

QList<QJsonObject> OnboardingHarness::profileBodies() const {
    QList<QJsonObject> bodies;
    for (const auto& request : profilePosts())
        bodies.append(request.json().object());
    return bodies;
}

QString OnboardingHarness::addExistingSource(const QString& url) {
    // A source needs an owning profile, so this adds one. The account is then no longer without
    // profiles.
    const QString owner =
        backend->addProfile(accountId, QStringLiteral("Other"),
                            {{QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
    return sourceRoutes->addSource(accountId, owner, {{QStringLiteral("url"), url}});
}

std::optional<QString> OnboardingHarness::storedDefaultProfile() const {
    // Reads through a new TokenStorage, so the answer comes from the stores and not from an object
    // held by the container.
    TokenStorage tokens(preferences, secrets, clock);
    auto reading = tokens.getDefaultProfile();
    return test::waitFor(reading);
}

bool OnboardingHarness::bootstrapRan() const {
    // Only the presence of the key counts; its value is not looked at.
    return preferences->getString(QLatin1String(V3MigrationService::kDoneKey)).has_value();
}

bool OnboardingHarness::waitUntil(const std::function<bool()>& condition) {
    // Waits in real time and does not move the manual clock, so a condition that depends on a
    // timer needs an advance first.
    return QTest::qWaitFor(condition, 10000);
}

}  // namespace tavix::test
