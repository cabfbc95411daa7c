/*
 * Sets up what a profile screen needs to run: a fake backend holding a signed-in account, tokens
 * and preferences in a temporary directory and an in-memory secret store, and a provider container
 * whose overrides point at those same objects. Tests then seed the backend (profiles, PINs,
 * sources) or the stored default profile, and the page under test meets both through the
 * container. Stored values are read and written through short-lived TokenStorage objects over the
 * shared stores, so they bypass the container's state. Teardown runs the event loop before and
 * after the container is destroyed.
 */
#include "profile_screen_harness.h"

#include <gtest/gtest.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThreadPool>

#include "core/api/cache/cache_service.h"
#include "core/auth/token_storage.h"
#include "core/lifecycle/v3_migration_service.h"
#include "l10n/translations.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/profile_screen_providers.h"
#include "wait_for.h"

namespace tavix::test {

ProfileScreenHarness::ProfileScreenHarness() {
    // The tests compare literal English texts, so the language is fixed before anything can
    // produce one.
    installTranslations(QStringLiteral("en"));
    preferences = std::make_shared<FilePreferenceStore>(dir.filePath(QStringLiteral("prefs")));
    backend = std::make_unique<fakes::FakeBackend>(clock);
    // A constructor cannot use the fatal ASSERT_ macros, so a failed start is recorded and
    // construction goes on.
    EXPECT_TRUE(backend->start());
    sourceRoutes = std::make_unique<fakes::FakeSourceRoutes>(*backend);
    profileRoutes = std::make_unique<fakes::FakeProfileRoutes>(*backend, *sourceRoutes);
    accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-123456"));
    // Signing in skips the login request: the backend issues tokens directly and they are saved,
    // and waited for, before the container exists, so the first service that reads them finds a
    // session.
    const auto issued = backend->issueTokens(accountId);
    TokenStorage tokens(preferences, secrets, clock);
    auto saving = tokens.saveTokens(issued.accessToken, issued.refreshToken);
    test::waitFor(saving);

    config.backendUrl = backend->origin();
    config.avatarUrl = backend->origin() + QStringLiteral("/avatars");
    config.dataDir = dir.filePath(QStringLiteral("data"));
    config.configDir = dir.filePath(QStringLiteral("config"));
    // filePath() only forms a path; the directories are created before the migration and cache
    // services receive them.
    QDir().mkpath(config.dataDir);
    QDir().mkpath(config.configDir);
    auto migration = std::make_shared<V3MigrationService>(preferences, clock, config.dataDir,
                                                          dir.filePath(QStringLiteral("cache")));
    auto cache = std::make_shared<CacheService>(config.dataDir, backend->apiBaseUrl(), clock);
    // The overrides share the harness's own instances, so a change made through `preferences`,
    // `secrets` or `clock` is seen by the container's services too.
    container = std::make_unique<ProviderContainer>(
        clock,
        std::vector<ProviderOverride>{
            appConfigProvider.overrideWithValue(config),
            preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(preferences)),
            secureStoreProvider.overrideWithValue(secrets), cacheServiceProvider.overrideWithValue(cache),
            v3MigrationServiceProvider.overrideWithValue(migration)});
}

ProfileScreenHarness::~ProfileScreenHarness() {
    // What a page started and left running (reading the default profile,
    // saving it, a request) still uses the container's services: it ends
    // before they go. Objects the container hands to deferred deletion go
    // now too, so nothing of this harness is freed inside a later test.
    settle();
    // Reset by hand although it is the last member and would be destroyed first anyway: the two
    // steps below must run while the backend and the temporary directory still exist.
    container.reset();
    // processEvents() alone leaves deferred deletions pending when no event loop is running, so
    // they are sent explicitly, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

void ProfileScreenHarness::settle() {
    // A suspended step resumes through a posted event, a socket or a worker
    // thread's result, so a few rounds in a row with none of these mean that
    // nothing is left to resume. Work waiting on the manual clock stays
    // waiting; it never resumes once the harness is gone.
    QElapsedTimer guard;
    // Bounds the wait to ten seconds; when it runs out, settle() returns without reporting
    // anything.
    guard.start();
    // This is the calling thread's dispatcher, so a QCoreApplication must exist by now.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int quietRounds = 0;
    while (quietRounds < 5 && guard.elapsed() < 10000) {
        // Sampled before the events are processed: a worker that ends in between still counts as
        // busy, so its posted result gets another round.
        const bool workerBusy = QThreadPool::globalInstance()->activeThreadCount() > 0;
        const bool dispatched = dispatcher->processEvents(QEventLoop::AllEvents);
        // One busy round starts the count again: four quiet rounds and then an event mean five
        // more quiet ones are needed.
        quietRounds = workerBusy || dispatched ? 0 : quietRounds + 1;
    }
}

ProfileScreenServices ProfileScreenHarness::services() {
    return makeProfileScreenServices(*container);
}

QString ProfileScreenHarness::addProfile(const QString& name, const QString& pin, bool kids,
                                         std::optional<int> kidsAge) {
    QJsonObject extra{{QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")},
                      {QStringLiteral("is_kids"), kids},
                      {QStringLiteral("avatar_url"), QStringLiteral("dicebear:lorelei:") + name}};
    if (kidsAge)
        extra.insert(QStringLiteral("kids_age"), *kidsAge);
    // The backend assigns the id, so the PIN can only be set after this call.
    const QString id = backend->addProfile(accountId, name, extra);
    if (!pin.isEmpty())
        profileRoutes->setPin(id, pin);
    return id;
}

QString ProfileScreenHarness::addSource(const QString& profileId, const QString& url) {
    // The profile id is not checked here, which lets a test attach a source to a profile that does
    // not exist.
    return sourceRoutes->addSource(accountId, profileId, {{QStringLiteral("url"), url}});
}

void ProfileScreenHarness::storeDefaultProfile(const QString& id) {
    TokenStorage tokens(preferences, secrets, clock);
    auto saving = tokens.saveDefaultProfile(id);
    test::waitFor(saving);
}

std::optional<QString> ProfileScreenHarness::storedDefaultProfile() const {
    TokenStorage tokens(preferences, secrets, clock);
    auto reading = tokens.getDefaultProfile();
    return test::waitFor(reading);
}

std::optional<QString> ProfileScreenHarness::selectedProfile() {
    const auto& selection = container->notifier(selectedProfileIdProvider).state();
    // An id counts only once `entered` is set; until then the result is the same as for no
    // selection.
    if (!selection.entered)
        return std::nullopt;
    return selection.id;
}

std::shared_ptr<FilePreferenceStore> ProfileScreenHarness::reopenPreferences() {
    // Whatever is still on its way to the disk gets there first.
    auto flushing = preferences->setString(QStringLiteral("harness_flush"), QStringLiteral("1"));
    test::waitFor(flushing);
    // A second store on the same path has only the file to start from, not the first one's memory.
    // The `harness_flush` key stays in that file.
    return std::make_shared<FilePreferenceStore>(dir.filePath(QStringLiteral("prefs")));
}

int ProfileScreenHarness::unlockRequests(const QString& profileId) const {
    return backend->requestCount("POST", QStringLiteral("/profiles/%1/unlock").arg(profileId));
}

QList<fakes::RecordedRequest> ProfileScreenHarness::requests(const QByteArray& method,
                                                             const QString& path) const {
    QList<fakes::RecordedRequest> matching;
    // The backend filters by path and this loop by method, keeping the order in which the backend
    // returns the requests.
    for (const auto& request : backend->requests(path)) {
        if (request.method == method)
            matching.append(request);
    }
    return matching;
}

bool ProfileScreenHarness::waitUntil(const std::function<bool()>& condition) {
    // Keeps the event loop running while it polls and returns false after ten seconds, so callers
    // have to check the result.
    return QTest::qWaitFor(condition, 10000);
}

}  // namespace tavix::test
