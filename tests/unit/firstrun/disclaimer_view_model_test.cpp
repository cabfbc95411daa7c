/*
 * Checks how accepting the disclaimer is stored and how it leads on to sign-in. handleAccept()
 * writes a flag to the preference store, has the flag's provider read it again and then emits
 * navigate, which the harness passes to the router. FirstRunHarness builds the signed-out app over
 * a fake backend, and each test waits for the router to reach the disclaimer before it makes the
 * model. A slower store opens a gap of virtual time between press and stored flag, in which tests
 * press again or leave the page.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/cache/cache_service.h"
#include "core/auth/token_storage.h"
#include "core/firstrun/disclaimer_view_model.h"
#include "core/startup/startup_cache.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/firstrun_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/router_providers.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

using fakes::FakeBackend;

const QString kLogin = QStringLiteral("/login");
const QString kDisclaimer = QStringLiteral("/disclaimer");

// A preference store whose writes take 50 ms of virtual time, so that a test
// can act while an acceptance is being stored. It starts past the one-time
// move of preferences out of the secure store, whose writes would wait too.
class SlowPreferenceStore : public QObject, public PreferenceStore {
    Q_OBJECT
    Q_INTERFACES(tavix::PreferenceStore)
public:
    // The flag goes straight into the initial values, so it is there from the start and does not
    // pass through the delayed setString().
    explicit SlowPreferenceStore(std::shared_ptr<ManualClock> clock)
        : m_clock(std::move(clock)),
          m_values(
              QMap<QString, QString>{{QLatin1String(TokenStorage::kMigratedFlag), QStringLiteral("true")}}) {}

    std::optional<QString> getString(const QString& key) const override { return m_values.getString(key); }
    QStringList keys() const override { return m_values.keys(); }
    // Sleeps first and writes afterwards, so until the clock has moved 50 ms a read still gives
    // the old value. The parameters are references used after the sleep, so the caller has to keep
    // key and value alive until the task ends.
    QCoro::Task<bool> setString(const QString& key, const QString& value) override {
        co_await m_clock->sleep(50ms);
        auto storing = m_values.setString(key, value);
        co_return co_await storing;
    }
    // Removing and clearing have no delay; only setString() waits for the clock.
    QCoro::Task<bool> remove(const QString& key) override {
        auto removing = m_values.remove(key);
        co_return co_await removing;
    }
    QCoro::Task<bool> clear(const QStringList& keep) override {
        auto clearing = m_values.clear(keep);
        co_return co_await clearing;
    }

    // Lets a test look at what was really stored, without going through the delayed store.
    MemoryPreferenceStore& values() { return m_values; }

private:
    std::shared_ptr<ManualClock> m_clock;
    MemoryPreferenceStore m_values;
};

// The app's holders on a fresh install: nothing stored, signed out, the
// router started as the app's entry starts it.
struct FirstRunHarness {
    // The backend is started here because its origin has to be known before start() reads the
    // config. EXPECT is used since the fatal ASSERT macros cannot be used in a constructor.
    FirstRunHarness() {
        backend = std::make_unique<FakeBackend>(clock);
        EXPECT_TRUE(backend->start());
        config.backendUrl = backend->origin();
        config.dataDir = dir.path();
        config.configDir = dir.path();
    }

    // The store is a parameter so that a test can pass one that fails or is slow. The container
    // comes back with the startup cache already loaded.
    std::unique_ptr<ProviderContainer> start(std::shared_ptr<PreferenceStore> store) {
        auto cache = std::make_shared<CacheService>(dir.path(), backend->apiBaseUrl(), clock);
        auto c = std::make_unique<ProviderContainer>(
            clock, std::vector<ProviderOverride>{
                       appConfigProvider.overrideWithValue(config),
                       preferenceStoreProvider.overrideWithValue(std::move(store)),
                       secureStoreProvider.overrideWithValue(secrets),
                       cacheServiceProvider.overrideWithValue(cache), authProvider.overrideWith([](Ref& ref) {
                           // The notifier is put together from the container's own providers, so
                           // it works on the same overridden stores, config and clock as the rest
                           // of the app.
                           AuthDependencies deps;
                           deps.tokens = ref.read(tokenStorageProvider);
                           deps.startup = ref.read(startupCacheProvider);
                           deps.api = ref.read(apiClientProvider);
                           deps.sessionExpiry = ref.read(sessionExpiryProvider);
                           deps.clock = ref.read(clockProvider);
                           deps.apiBaseUrl = backendApiBase(ref.read(appConfigProvider).backendUrl);
                           deps.version = ref.read(appVersionProvider);
                           return std::make_unique<AuthNotifier>(std::move(deps));
                       })});
        // Loaded before the container is handed out, so a test that reads the router next does not
        // do so ahead of the startup data.
        auto loading = c->read(startupCacheProvider)->load();
        test::waitFor(loading);
        return c;
    }

    // The model as the page gets it: its navigation goes to the router.
    std::unique_ptr<DisclaimerViewModel> model(ProviderContainer& c) {
        // Without this connection the model would only emit a path and the router would stay where
        // it is. The router is the context object, so the connection ends when either side is
        // destroyed.
        auto made = makeDisclaimerViewModel(c);
        const auto router = c.read(routerProvider);
        QObject::connect(made.get(), &DisclaimerViewModel::navigate, router.get(),
                         [router](const QString& path) { router->go(path); });
        return made;
    }

    // Runs the event loop for up to 10 seconds of real time until the condition holds. It does not
    // move the ManualClock, so delays on that clock must be advanced by the test.
    void settle(const std::function<bool()>& done) { ASSERT_TRUE(QTest::qWaitFor(done, 10000)); }

    QTemporaryDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    AppConfig config;
};

// Empty when nothing was stored, so a comparison with "true" also fails for a missing flag.
std::optional<QString> storedFlag(const PreferenceStore& store) {
    return store.getString(QLatin1String(kDisclaimerAccepted));
}

TEST(Disclaimer, AcceptingStoresTheFlagAndLeadsOnToSignIn) {
    FirstRunHarness h;
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    auto c = h.start(preferences);
    const auto router = c->read(routerProvider);
    // With no flag stored the router gets here by itself. The wait makes sure that a later change
    // of location comes from the press.
    h.settle([&] { return router->location() == kDisclaimer; });

    auto model = h.model(*c);
    QSignalSpy navigations(model.get(), &DisclaimerViewModel::navigate);
    auto accepting = model->handleAccept();
    test::waitFor(accepting);

    EXPECT_EQ(storedFlag(*preferences), QStringLiteral("true"));
    // The value is read without waiting. It must be there already, since the router decides by
    // this flag whether the disclaimer still has to be shown.
    const AsyncValue<bool> flag = c->read(disclaimerAcceptedProvider);
    ASSERT_TRUE(flag.hasValue());
    EXPECT_TRUE(flag.value()) << "the flag was read again before moving on";
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations.at(0).at(0).toString(), kLogin);
    EXPECT_EQ(router->location(), kLogin);
    // The notice stays accepted: asking for it again leads to sign-in.
    router->go(kDisclaimer);
    EXPECT_EQ(router->location(), kLogin);
}

// A write that fails must not count as an acceptance: the task ends, the page stays, and the same
// model can be used for the next press.
TEST(Disclaimer, AFailedStoreEndsThePressWithoutNavigationAndAllowsAnother) {
    FirstRunHarness h;
    auto preferences = std::make_shared<MemoryPreferenceStore>();
    auto c = h.start(preferences);
    const auto router = c->read(routerProvider);
    h.settle([&] { return router->location() == kDisclaimer; });

    auto model = h.model(*c);
    QSignalSpy navigations(model.get(), &DisclaimerViewModel::navigate);
    // Switched on only after the router has settled, so the failure hits the acceptance and not
    // the writes made while starting.
    preferences->setWritesFail(true);
    auto failing = model->handleAccept();
    test::waitFor(failing);
    EXPECT_EQ(navigations.size(), 0);
    EXPECT_EQ(router->location(), kDisclaimer);

    preferences->setWritesFail(false);
    auto accepting = model->handleAccept();
    test::waitFor(accepting);
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_EQ(router->location(), kLogin);
}

// Presses are not merged: each one stores the flag and emits its own navigate. The second leads to
// the place already reached, so the location stays the same.
TEST(Disclaimer, TwoQuickPressesEachLeadToSignIn) {
    FirstRunHarness h;
    auto preferences = std::make_shared<SlowPreferenceStore>(h.clock);
    auto c = h.start(preferences);
    const auto router = c->read(routerProvider);
    h.settle([&] { return router->location() == kDisclaimer; });

    auto model = h.model(*c);
    QSignalSpy navigations(model.get(), &DisclaimerViewModel::navigate);
    auto first = model->handleAccept();
    auto second = model->handleAccept();
    EXPECT_EQ(navigations.size(), 0) << "nothing moves before the acceptance is stored";
    // Both writes began at the same virtual time, so one step of 50 ms ends both sleeps.
    h.clock->advance(50ms);
    test::waitFor(first);
    test::waitFor(second);
    ASSERT_EQ(navigations.size(), 2);
    EXPECT_EQ(navigations.at(0).at(0).toString(), kLogin);
    EXPECT_EQ(navigations.at(1).at(0).toString(), kLogin);
    EXPECT_EQ(storedFlag(preferences->values()), QStringLiteral("true"));
    EXPECT_EQ(router->location(), kLogin);
}

// The task belongs to the test, so it goes on after the model is destroyed. The write must still
// finish, and the rest of the task must not emit from a model that is gone.
TEST(Disclaimer, LeavingWhileItIsStoredKeepsTheAcceptanceWithoutNavigating) {
    FirstRunHarness h;
    auto preferences = std::make_shared<SlowPreferenceStore>(h.clock);
    auto c = h.start(preferences);
    const auto router = c->read(routerProvider);
    h.settle([&] { return router->location() == kDisclaimer; });

    auto model = h.model(*c);
    int navigations = 0;
    QObject::connect(model.get(), &DisclaimerViewModel::navigate, [&] { ++navigations; });
    auto accepting = model->handleAccept();
    // Happens during the 50 ms sleep, before the flag has been written.
    model.reset();
    h.clock->advance(50ms);
    // Waiting for the task shows that it ends by itself without the model, instead of hanging.
    test::waitFor(accepting);

    EXPECT_EQ(navigations, 0);
    EXPECT_EQ(storedFlag(preferences->values()), QStringLiteral("true"));
    // The router still learns of it through the flag.
    h.settle([&] { return router->location() == kLogin; });
}

}  // namespace
}  // namespace tavix

#include "disclaimer_view_model_test.moc"
