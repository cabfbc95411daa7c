/*
 * Drives the account state machine against a fake HTTP backend, in-memory stores and a manual
 * clock. A harness wires these together and replaces the notifier's outward effects with hooks
 * that append to one list, so tests can check both which effects ran and in what order. A typical
 * test seeds the stores, builds a notifier, waits for its startup check, runs one operation to its
 * end and compares state, stored values, hook calls and the requests the backend received. Seeding
 * before or after the notifier is built matters, because the startup check reads the token store.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/jwt_expiry.h"
#include "core/auth/token_storage.h"
#include "core/startup/startup_cache.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using namespace std::chrono_literals;

// JWT segments use the URL-safe base64 alphabet and carry no trailing padding, so both options are
// needed to build a realistic token.
QString base64Url(const QByteArray& bytes) {
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Only the middle segment varies. The first and last are fixed text, which is enough for tests
// that read the expiry and don't verify a signature.
QString jwtWithPayload(const QByteArray& payload) {
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") + base64Url(payload) + QStringLiteral(".c2ln");
}

// The claim is written as a JSON number, not text: the expiry reader is expected to reject a
// quoted value.
QString jwtExpiringAt(qint64 seconds) {
    return jwtWithPayload(QJsonDocument(QJsonObject{{QStringLiteral("exp"), seconds}}).toJson());
}

// The account state over a FakeBackend, in-memory stores and a ManualClock,
// with every hook recording its call in `calls`.
struct AuthHarness {
    // Sets the startup snapshot's flag independently of the token store, so a test can make the
    // two disagree. Expectations here are the non-fatal kind, because gtest's ASSERT macros return
    // from the function and can't be used in a constructor.
    explicit AuthHarness(bool startupHasTokens = false) {
        backend = std::make_unique<FakeBackend>(clock);
        EXPECT_TRUE(backend->start());
        accountId = backend->addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
        startup = std::make_shared<StartupCache>(tokens, preferences);
        startup->hasTokens = startupHasTokens;
        BackendClientParts parts;
        parts.baseUrl = backendApiBase(backend->origin());
        parts.clock = clock;
        parts.version = version;
        parts.tokens = tokens;
        parts.health = std::make_shared<ApiHealthTracker>(clock);
        // The HTTP client and the notifier get the same SessionExpiry object, which is how an
        // expiry scheduled on one side reaches the handler of the other.
        parts.sessionExpiry = sessionExpiry;
        client = makeBackendClient(parts);
    }

    // The hooks capture `this`, so the harness must outlive every notifier built from the result.
    // The tests keep to this by declaring the harness first, since locals are destroyed in reverse
    // order.
    AuthDependencies deps() {
        AuthDependencies d;
        d.tokens = tokens;
        d.startup = startup;
        d.api = client;
        d.sessionExpiry = sessionExpiry;
        d.clock = clock;
        d.apiBaseUrl = backendApiBase(backend->origin());
        d.version = version;
        d.clearResponseCache = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("clearResponseCache");
            co_return;
        };
        d.clearOfflineQueue = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("clearOfflineQueue");
            co_return;
        };
        d.resetCatalogueBaseline = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("resetBaseline");
            co_return;
        };
        d.clearImageCache = [this] { calls << QStringLiteral("clearImageCache"); };
        d.setTelemetryUser = [this](std::optional<QString> id) {
            calls << QStringLiteral("telemetryUser:") + id.value_or(QStringLiteral("none"));
        };
        d.captureException = [this](const QString& what, std::exception_ptr) {
            calls << QStringLiteral("capture:") + what;
        };
        // The flag is read when the hook runs, not when it is built. As this is a coroutine, the
        // exception is held in the task and reaches the notifier when it awaits the result.
        d.storedUserId = [this]() -> QCoro::Task<std::optional<QString>> {
            if (failLocalAccount)
                throw std::runtime_error("database unavailable");
            co_return storedUserId;
        };
        d.wipeCatalogue = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("wipeCatalogue");
            co_return;
        };
        d.setLocalAccount = [this](QString email, QString id) -> QCoro::Task<void> {
            calls << QStringLiteral("setAccount:") + email + QLatin1Char('/') + id;
            // Writing the id back makes the recorded account visible to later storedUserId calls,
            // as a real database would.
            storedUserId = id;
            co_return;
        };
        d.scheduleBootstrapAfterFirstFrame = [this] { calls << QStringLiteral("bootstrapAfterFrame"); };
        d.startBootstrap = [this] { calls << QStringLiteral("bootstrap"); };
        d.startBootSync = [this] { calls << QStringLiteral("bootSync"); };
        d.invalidateForNewAccount = [this] { calls << QStringLiteral("invalidateNewAccount"); };
        d.invalidateAll = [this] { calls << QStringLiteral("invalidateAll"); };
        return d;
    }

    // Returns a notifier whose startup check has finished, waiting up to 10 seconds for it.
    // Without the wait, a test could start an operation while the check was still able to change
    // the state.
    std::unique_ptr<AuthNotifier> makeNotifier() {
        auto notifier = std::make_unique<AuthNotifier>(deps());
        EXPECT_TRUE(QTest::qWaitFor([&] { return notifier->isChecked(); }, 10000));
        return notifier;
    }

    // Blocks until the save has finished, so the next line of a test can rely on the tokens being
    // stored.
    void storeTokens(const QString& access, const QString& refresh) {
        auto task = tokens->saveTokens(access, refresh);
        test::waitFor(task);
    }

    void storePref(const QString& key, const QString& value) {
        auto task = preferences->setString(key, value);
        test::waitFor(task);
    }

    std::optional<QString> accessToken() {
        auto task = tokens->getAccessToken();
        return test::waitFor(task);
    }

    // Members with an initialiser are ready before the constructor body runs, which uses the
    // clock, both stores, the expiry object and the version. The others are filled in the body in
    // order of dependence: the token storage comes before the startup cache and the client that
    // take it.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<FakeBackend> backend;
    std::shared_ptr<MemoryPreferenceStore> preferences = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<StartupCache> startup;
    std::shared_ptr<SessionExpiry> sessionExpiry = std::make_shared<SessionExpiry>();
    // The two parts appear joined in the request header as 2.4.1+57, which the refresh test
    // checks.
    std::shared_ptr<AppVersion> version = std::make_shared<AppVersion>([] {
        return AppVersion::PackageVersion{QStringLiteral("2.4.1"), QStringLiteral("57")};
    });
    std::shared_ptr<HttpClient> client;
    QString accountId;
    // Plays the account id recorded in the local database. Empty means that no account has been
    // recorded yet.
    std::optional<QString> storedUserId;
    bool failLocalAccount = false;
    // Entries are appended in call order, and several tests compare the whole list, so a new,
    // missing or reordered hook call makes them fail.
    QStringList calls;
};

TEST(JwtExpiry, ReadsOnlyAnIntegerExpClaim) {
    const auto valid = jwtExpiry(jwtExpiringAt(1767614400));
    ASSERT_TRUE(valid.has_value());
    EXPECT_EQ(valid->toSecsSinceEpoch(), 1767614400);
    // The seconds value fixes the instant, while the returned date-time is expressed in local
    // time. Both are checked because converting the time zone wouldn't change the seconds.
    EXPECT_EQ(valid->timeSpec(), Qt::LocalTime);

    // Payload lengths with each remainder modulo 4 decode once padded.
    for (const QByteArray& payload : {QByteArray(R"({"exp":1})"), QByteArray(R"({"exp":12})"),
                                      QByteArray(R"({"exp":123})"), QByteArray(R"({"exp": 1234})")}) {
        // The payloads are 9, 10, 11 and 13 bytes, which encode to 12, 14, 15 and 18 characters:
        // remainders 0, 2, 3 and 2. A remainder of 1 can't come from valid base64.
        EXPECT_TRUE(jwtExpiry(jwtWithPayload(payload)).has_value()) << payload.constData();
    }

    // The entries fail at successive stages: the number of segments, the base64, the text
    // encoding, the JSON, its top-level type, the presence of the claim, and finally the claim's
    // type. The fractional value shows that a number alone isn't enough.
    const QString noExpiry[] = {
        QStringLiteral("only.two"),
        QStringLiteral("a.b.c.d"),
        QStringLiteral("not-a-jwt"),
        QStringLiteral("h.@@@@.s"),
        jwtWithPayload(QByteArray("\xff\xfe{\"exp\":1}")),
        jwtWithPayload("not json"),
        jwtWithPayload("[1,2]"),
        jwtWithPayload(R"({"sub":"x"})"),
        jwtWithPayload(R"({"exp":"1767614400"})"),
        jwtWithPayload(R"({"exp":1767614400.5})"),
        jwtWithPayload(R"({"exp":null})"),
    };
    for (const QString& token : noExpiry)
        EXPECT_FALSE(jwtExpiry(token).has_value()) << token.toStdString();
}

TEST(AuthState, CopyKeepsUserUnlessGivenAndAlwaysReplacesError) {
    const AuthState withUser(AuthStatus::Authenticated, User(QStringLiteral("u1"), QStringLiteral("a@b.c")),
                             QStringLiteral("old"));
    // Only the status is passed. The user is carried over, but the old error is gone, so an error
    // has to be given again on each copy that should keep it.
    const AuthState copy = withUser.copyWith(AuthStatus::Loading);
    EXPECT_EQ(copy.status(), AuthStatus::Loading);
    ASSERT_TRUE(copy.user().has_value());
    EXPECT_EQ(copy.user()->id(), QStringLiteral("u1"));
    EXPECT_FALSE(copy.error().has_value());
    EXPECT_EQ(authStatusText(AuthStatus::Unauthenticated), QStringLiteral("AuthStatus.unauthenticated"));
}

TEST(AuthNotifier, StartsFromTheSnapshotThenFollowsTheSecureStore) {
    AuthHarness h(/*startupHasTokens=*/true);
    AuthNotifier notifier(h.deps());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.isChecked(); }, 10000));
    // The snapshot was stale: no token is stored.
    EXPECT_EQ(notifier.state().status(), AuthStatus::Unauthenticated);
    // The bootstrap must follow the secure store's answer. Acting on the snapshot alone would have
    // started it for a device with no session.
    EXPECT_FALSE(h.calls.contains(QStringLiteral("bootstrapAfterFrame")));

    AuthHarness stored;
    stored.storeTokens(QStringLiteral("access"), QStringLiteral("refresh"));
    auto signedIn = stored.makeNotifier();
    EXPECT_EQ(signedIn->state().status(), AuthStatus::Authenticated);
    EXPECT_TRUE(stored.calls.contains(QStringLiteral("bootstrapAfterFrame")));
}

TEST(AuthNotifier, SignInStoresTokensClearsTheOldAccountAndRecordsTheUser) {
    AuthHarness h;
    // One preference that belongs to the account and two that belong to the device: sign-in is
    // expected to drop the first and keep the others.
    h.storePref(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    h.storePref(QStringLiteral("disclaimer_accepted"), QStringLiteral("true"));
    h.storePref(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    auto notifier = h.makeNotifier();

    auto task = notifier->login(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    // The login coroutine runs up to its first suspension before returning, so the loading state
    // is visible before the event loop has turned.
    EXPECT_EQ(notifier->state().status(), AuthStatus::Loading);
    test::waitFor(task);

    const AuthState& state = notifier->state();
    EXPECT_EQ(state.status(), AuthStatus::Authenticated);
    ASSERT_TRUE(state.user().has_value());
    EXPECT_EQ(state.user()->id(), h.accountId);
    EXPECT_EQ(state.user()->email(), QStringLiteral("ada@example.com"));
    EXPECT_FALSE(state.error().has_value());
    EXPECT_TRUE(h.startup->hasTokens);
    const auto access = h.accessToken();
    ASSERT_TRUE(access.has_value());
    // Asking the backend who owns the stored token proves that it is the one issued for this
    // sign-in, not merely that some token is present.
    EXPECT_EQ(h.backend->accountForAccessToken(*access), h.accountId);

    const auto body = h.backend->requests(QStringLiteral("/auth/login")).value(0).json().object();
    EXPECT_EQ(body.value(QLatin1String("password")).toString(), QStringLiteral("pw-1234"));
    EXPECT_FALSE(h.preferences->getString(QStringLiteral("theme_mode")).has_value());
    EXPECT_EQ(h.preferences->getString(QStringLiteral("disclaimer_accepted")), QStringLiteral("true"));
    EXPECT_EQ(h.preferences->getString(QStringLiteral("device_id")), QStringLiteral("dev-1"));
    // The old account's leftovers go first, then the new user is recorded, and only then is data
    // invalidated and loading started. No wipe appears because no earlier account was recorded,
    // and no deferred bootstrap because the notifier started without tokens.
    EXPECT_EQ(h.calls, (QStringList{QStringLiteral("clearOfflineQueue"), QStringLiteral("clearResponseCache"),
                                    QStringLiteral("telemetryUser:") + h.accountId,
                                    QStringLiteral("setAccount:ada@example.com/") + h.accountId,
                                    QStringLiteral("invalidateNewAccount"), QStringLiteral("bootstrap"),
                                    QStringLiteral("bootSync")}));
}

TEST(AuthNotifier, RegistrationCreatesTheAccountAndSignsIn) {
    AuthHarness h;
    auto notifier = h.makeNotifier();
    auto task = notifier->registerAccount(QStringLiteral("new@example.com"), QStringLiteral("secret-9"));
    test::waitFor(task);
    EXPECT_EQ(notifier->state().status(), AuthStatus::Authenticated);
    ASSERT_TRUE(notifier->state().user().has_value());
    EXPECT_EQ(notifier->state().user()->id(), h.backend->accountOf(QStringLiteral("new@example.com")));
}

TEST(AuthNotifier, FailedSignInShowsTheServerTextOrTheFallbackAndKeepsEverything) {
    struct Case {
        const char* name;
        bool registration;
        // Runs after the notifier's startup check and just before the attempt, so a changed route
        // affects only the sign-in or registration under test.
        std::function<void(FakeBackend&, const QString& path)> setUp;
        QString expected;
    };
    // Turns a fixed response into a setup step. The response is captured by value at both levels
    // because the inner handler runs long after this call has returned.
    const auto answer = [](FakeResponse response) {
        return [response](FakeBackend& backend, const QString& path) {
            backend.route(
                "POST", path, [response](const BackendRequest&) { return response; },
                FakeBackend::Access::Public);
        };
    };
    // The server's text is shown only when the body is an object with non-empty text under
    // "error". Otherwise the fallback for the operation is used: "Login failed" or "Registration
    // failed". The two 2xx cases show that tokens and user are both required. The taken
    // registration needs no setup, because the harness has already created that address.
    const std::vector<Case> cases = {
        {"wrong password", false, [](FakeBackend&, const QString&) {},
         QStringLiteral("Invalid email or password")},
        {"empty error text", false,
         answer(FakeResponse::json(QJsonObject{{QStringLiteral("error"), QString()}}, 401)),
         QStringLiteral("Login failed")},
        {"body not a map", false, answer(FakeResponse::json(QJsonArray{QStringLiteral("no")}, 400)),
         QStringLiteral("Login failed")},
        {"error not text", false, answer(FakeResponse::json(QJsonObject{{QStringLiteral("error"), 5}}, 500)),
         QStringLiteral("Login failed")},
        {"no reply", false,
         [](FakeBackend& backend, const QString& path) {
             backend.injectFailure("POST", path, InjectedFailure::dropped());
         },
         QStringLiteral("Login failed")},
        {"2xx without tokens", false,
         answer(FakeResponse::json(QJsonObject{
             {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), QStringLiteral("u")},
                                                  {QStringLiteral("email"), QStringLiteral("e")}}}})),
         QStringLiteral("Login failed")},
        {"2xx without user", false,
         answer(FakeResponse::json(
             QJsonObject{{QStringLiteral("tokens"),
                          QJsonObject{{QStringLiteral("access_token"), QStringLiteral("a")},
                                      {QStringLiteral("refresh_token"), QStringLiteral("r")}}}})),
         QStringLiteral("Login failed")},
        {"registration taken", true, [](FakeBackend&, const QString&) {},
         QStringLiteral("An account with this email already exists")},
        {"registration no reply", true,
         [](FakeBackend& backend,
            const QString& path) { backend.injectFailure("POST", path, InjectedFailure::dropped()); },
         QStringLiteral("Registration failed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthHarness h;
        // Tokens stored before the notifier starts make it begin signed in, which gives the failed
        // attempt an existing account that it could damage.
        h.storeTokens(QStringLiteral("old-access"), QStringLiteral("old-refresh"));
        h.storePref(QStringLiteral("theme_mode"), QStringLiteral("dark"));
        auto notifier = h.makeNotifier();
        const QString path =
            c.registration ? QStringLiteral("/auth/register") : QStringLiteral("/auth/login");
        c.setUp(*h.backend, path);
        auto task = c.registration
                        ? notifier->registerAccount(QStringLiteral("ada@example.com"), QStringLiteral("x"))
                        : notifier->login(QStringLiteral("ada@example.com"), QStringLiteral("wrong"));
        test::waitFor(task);
        // The visible state becomes signed out even though the earlier tokens stay in the store,
        // as the access token check below confirms.
        EXPECT_EQ(notifier->state().status(), AuthStatus::Unauthenticated);
        EXPECT_EQ(notifier->state().error(), c.expected);
        // Nothing of the account on the device was touched.
        EXPECT_EQ(h.preferences->getString(QStringLiteral("theme_mode")), QStringLiteral("dark"));
        EXPECT_EQ(h.accessToken(), QStringLiteral("old-access"));
        EXPECT_FALSE(h.calls.contains(QStringLiteral("clearOfflineQueue")));
        EXPECT_FALSE(h.calls.contains(QStringLiteral("clearResponseCache")));
    }
}

TEST(AuthNotifier, LocalAccountReconciliationWipesOnlyForAnotherAccount) {
    struct Case {
        const char* name;
        // The real id exists only once a harness has created the account, so the table uses a
        // marker that the loop replaces.
        std::optional<QString> stored;  // "self" stands for the signing-in account
        bool fail;
        bool wipes;
        bool records;
    };
    const std::vector<Case> cases = {
        {"no recorded account", std::nullopt, false, false, true},
        {"same account", QStringLiteral("self"), false, false, true},
        {"another account", QStringLiteral("someone-else"), false, true, true},
        {"database fails", std::nullopt, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthHarness h;
        // An empty optional doesn't equal the marker, so "no recorded account" passes through
        // unchanged.
        h.storedUserId = c.stored == QStringLiteral("self") ? std::optional<QString>(h.accountId) : c.stored;
        h.failLocalAccount = c.fail;
        auto notifier = h.makeNotifier();
        auto task = notifier->login(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        test::waitFor(task);
        // Checked for the failing database too: reconciliation is best effort, so its exception is
        // captured and neither the wipe nor the recording happens, but sign-in still succeeds.
        EXPECT_EQ(notifier->state().status(), AuthStatus::Authenticated);
        EXPECT_EQ(h.calls.contains(QStringLiteral("wipeCatalogue")), c.wipes);
        EXPECT_EQ(h.calls.contains(QStringLiteral("setAccount:ada@example.com/") + h.accountId), c.records);
        EXPECT_EQ(h.calls.contains(QStringLiteral("capture:local account reconciliation")), c.fail);
        if (c.wipes) {
            // Wiping first means that an interruption between the two steps leaves the other
            // account's id recorded, so the next sign-in would wipe again. The containment checks
            // above are needed because indexOf gives -1 for a missing entry, which would also
            // compare as less.
            EXPECT_LT(h.calls.indexOf(QStringLiteral("wipeCatalogue")),
                      h.calls.indexOf(QStringLiteral("setAccount:ada@example.com/") + h.accountId));
        }
    }
}

TEST(AuthNotifier, TvCodeSignInClearsNothingAndHasNoUser) {
    AuthHarness h;
    h.storePref(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    auto notifier = h.makeNotifier();
    // Stored after the startup check, so the notifier is still signed out here and it is
    // setAuthenticated() that changes the state.
    h.storeTokens(QStringLiteral("tv-access"), QStringLiteral("tv-refresh"));
    auto task = notifier->setAuthenticated();
    test::waitFor(task);
    EXPECT_EQ(notifier->state().status(), AuthStatus::Authenticated);
    EXPECT_FALSE(notifier->state().user().has_value());
    EXPECT_TRUE(h.startup->hasTokens);
    EXPECT_EQ(h.preferences->getString(QStringLiteral("theme_mode")), QStringLiteral("dark"));
    // With no user known there is no telemetry id or local account to record. The queue and
    // response cache hooks are absent too, in contrast to a password sign-in.
    EXPECT_EQ(h.calls, (QStringList{QStringLiteral("invalidateNewAccount"), QStringLiteral("bootstrap"),
                                    QStringLiteral("bootSync")}));
}

TEST(AuthNotifier, SignOutDropsTheAccountButKeepsDisclaimerAndDeviceId) {
    AuthHarness h;
    auto notifier = h.makeNotifier();
    auto signIn = notifier->login(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    test::waitFor(signIn);
    // Set after signing in, because sign-in itself removes theme_mode and the later check would
    // then prove nothing about signing out.
    h.storePref(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    h.storePref(QStringLiteral("pending_mutations_v1"), QStringLiteral("[]"));
    h.storePref(QStringLiteral("disclaimer_accepted"), QStringLiteral("true"));
    h.storePref(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    // Drops the entries made by sign-in, so the list compared below holds only what signing out
    // did.
    h.calls.clear();

    auto task = notifier->logout();
    test::waitFor(task);
    EXPECT_EQ(notifier->state(), AuthState::signedOut());
    EXPECT_FALSE(h.accessToken().has_value());
    EXPECT_FALSE(h.startup->hasTokens);
    EXPECT_FALSE(h.preferences->getString(QStringLiteral("theme_mode")).has_value());
    EXPECT_FALSE(h.preferences->getString(QStringLiteral("pending_mutations_v1")).has_value());
    EXPECT_EQ(h.preferences->getString(QStringLiteral("disclaimer_accepted")), QStringLiteral("true"));
    EXPECT_EQ(h.preferences->getString(QStringLiteral("device_id")), QStringLiteral("dev-1"));
    EXPECT_EQ(h.calls, (QStringList{QStringLiteral("telemetryUser:none"), QStringLiteral("clearOfflineQueue"),
                                    QStringLiteral("clearResponseCache"), QStringLiteral("resetBaseline"),
                                    QStringLiteral("clearImageCache"), QStringLiteral("invalidateAll")}));
    // An ordinary sign-out stays on this device: the request that ends the account's other
    // sessions belongs to logoutAllDevices().
    EXPECT_EQ(h.backend->requestCount("POST", QStringLiteral("/auth/logout-all")), 0);
}

TEST(AuthNotifier, SignOutEverywhereReportsWhetherTheBackendConfirmed) {
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "reachable" : "unreachable");
        AuthHarness h;
        auto notifier = h.makeNotifier();
        auto signIn = notifier->login(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        test::waitFor(signIn);
        // Copied before signing out, which deletes it from storage. It is needed afterwards to
        // check the request header and whether the backend still accepts the token.
        const QString access = h.accessToken().value_or(QString());
        if (!reachable)
            h.backend->injectFailure("POST", QStringLiteral("/auth/logout-all"), InjectedFailure::dropped());

        auto task = notifier->logoutAllDevices();
        // The result reports only the backend's confirmation. The local sign-out checked next
        // happens in both cases, so an unreachable backend can't keep the user signed in on this
        // device.
        EXPECT_EQ(test::waitFor(task), reachable);
        EXPECT_EQ(notifier->state(), AuthState::signedOut());
        EXPECT_FALSE(h.accessToken().has_value());
        const auto sent = h.backend->requests(QStringLiteral("/auth/logout-all"));
        // Qt resends a request once when the connection closes early.
        ASSERT_GE(sent.size(), 1);
        EXPECT_EQ(sent.first().header("Authorization"), QByteArray("Bearer ") + access.toUtf8());
        // Only a confirmed request ended the account's other sign-ins.
        EXPECT_EQ(h.backend->accountForAccessToken(access).has_value(), !reachable);
    }
}

TEST(AuthNotifier, ProactiveRefreshRunsOnlyWhenDue) {
    struct Case {
        const char* name;
        // A function and not a fixed token, because the expiry is relative to the clock of a
        // harness that is created for each case.
        std::function<QString(qint64 nowSeconds)> access;
        bool refreshes;
    };
    // The limit is inclusive: with 300 seconds left the token is renewed, with 301 it is left
    // alone. A token whose expiry can't be read counts as due, since nothing shows that it is
    // still valid.
    const std::vector<Case> cases = {
        {"exactly 300 s ahead", [](qint64 now) { return jwtExpiringAt(now + 300); }, true},
        {"301 s ahead", [](qint64 now) { return jwtExpiringAt(now + 301); }, false},
        {"expired", [](qint64 now) { return jwtExpiringAt(now - 10); }, true},
        {"unreadable", [](qint64) { return QStringLiteral("opaque-token"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthHarness h;
        // The refresh token is a real one from the backend, so the renewal can succeed, while the
        // access token stored beside it is crafted to have the expiry under test.
        const auto issued = h.backend->issueTokens(h.accountId);
        h.storeTokens(c.access(h.clock->nowSeconds()), issued.refreshToken);
        auto notifier = h.makeNotifier();
        auto task = notifier->proactivelyRefreshIfNeeded();
        test::waitFor(task);
        const auto sent = h.backend->requests(QStringLiteral("/auth/refresh"));
        ASSERT_EQ(sent.size(), c.refreshes ? 1 : 0);
        EXPECT_EQ(notifier->state().status(), AuthStatus::Authenticated);
        if (c.refreshes) {
            EXPECT_EQ(sent.first().json().object().value(QLatin1String("refresh_token")).toString(),
                      issued.refreshToken);
            EXPECT_EQ(sent.first().header("X-App-Version"), QByteArray("2.4.1+57"));
            // The expiring access token isn't sent along: the refresh token in the body is the
            // only credential of this request.
            EXPECT_TRUE(sent.first().header("Authorization").isEmpty());
            // The crafted token was never issued by the backend, so a match with the account shows
            // that the stored token was replaced by the renewed one.
            EXPECT_EQ(h.backend->accountForAccessToken(h.accessToken().value_or(QString())), h.accountId);
        }
    }
}

TEST(AuthNotifier, ProactiveRefreshOutcomes) {
    enum class Outcome { StaysSignedIn, SignsOut };
    struct Case {
        const char* name;
        bool signedIn;
        bool storeAccess;
        bool storeRefresh;
        // Empty leaves the backend's own refresh route in charge. In this table those are the
        // cases where no request is expected.
        std::optional<InjectedFailure> failure;
        bool requests;
        Outcome outcome;
    };
    // Among the failed requests only the 401 ends the session; a lost reply or a 503 says nothing
    // about the refresh token, so the user stays signed in. Without a request, a missing refresh
    // token signs out, but a missing access token doesn't.
    const std::vector<Case> cases = {
        {"signed out", false, true, true, std::nullopt, false, Outcome::SignsOut},
        {"no access token", true, false, false, std::nullopt, false, Outcome::StaysSignedIn},
        {"no refresh token", true, true, false, std::nullopt, false, Outcome::SignsOut},
        {"refused with 401", true, true, true, InjectedFailure::status(401), true, Outcome::SignsOut},
        {"no reply", true, true, true, InjectedFailure::dropped(), true, Outcome::StaysSignedIn},
        {"server error", true, true, true, InjectedFailure::status(503), true, Outcome::StaysSignedIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AuthHarness h(c.signedIn);
        // Ten seconds is well inside the 300 second limit, so a renewal is due in each case that
        // stores this token, and any missing request has another cause.
        const QString expiring = jwtExpiringAt(h.clock->nowSeconds() + 10);
        if (c.storeAccess)
            h.storeTokens(expiring, c.storeRefresh ? QStringLiteral("refresh-1") : QString());
        auto notifier = std::make_unique<AuthNotifier>(h.deps());
        ASSERT_TRUE(QTest::qWaitFor([&] { return notifier->isChecked(); }, 10000));
        if (c.signedIn && !c.storeAccess) {
            // The TV code path can leave the state signed in before tokens land.
            auto tv = notifier->setAuthenticated();
            test::waitFor(tv);
        }
        // The startup check has found the stored tokens and signed in. Setting an error moves the
        // state to signed out without removing them, which is the combination this case needs.
        if (!c.signedIn)
            notifier->setError(QStringLiteral("signed out with tokens left"));
        if (c.failure)
            h.backend->injectFailure("POST", QStringLiteral("/auth/refresh"), *c.failure);
        auto task = notifier->proactivelyRefreshIfNeeded();
        test::waitFor(task);
        // Tests for at least one request, not exactly one, because a dropped connection can make
        // Qt send the request again.
        EXPECT_EQ(h.backend->requestCount("POST", QStringLiteral("/auth/refresh")) > 0, c.requests);
        if (c.outcome == Outcome::SignsOut) {
            EXPECT_EQ(notifier->state().status(), AuthStatus::Unauthenticated);
        } else {
            EXPECT_EQ(notifier->state().status(), AuthStatus::Authenticated);
            if (c.storeAccess) {
                // A failed renewal must leave the old token in place, so that a later attempt
                // still has a session to renew.
                EXPECT_EQ(h.accessToken(), expiring);
            }
        }
    }
}

TEST(AuthNotifier, RefusedSessionRenewalSignsOut) {
    AuthHarness h;
    auto notifier = h.makeNotifier();
    auto signIn = notifier->login(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
    test::waitFor(signIn);
    // The notifier must have registered itself on the shared object. Otherwise scheduling an
    // expiry would have nothing to call and the wait below would run out.
    ASSERT_TRUE(h.sessionExpiry->hasHandler());
    h.sessionExpiry->schedule();
    // The sign-out isn't awaited through a task here, so the test turns the event loop until the
    // state changes, for at most 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return notifier->state() == AuthState::signedOut(); }, 10000));
    EXPECT_FALSE(h.accessToken().has_value());
}

TEST(AuthNotifier, FormErrors) {
    AuthHarness h;
    auto notifier = h.makeNotifier();
    notifier->setError(QStringLiteral("Enter a valid email"));
    EXPECT_EQ(notifier->state().error(), QStringLiteral("Enter a valid email"));
    EXPECT_EQ(notifier->state().status(), AuthStatus::Unauthenticated);
    notifier->clearError();
    // Comparing the whole state shows that clearing the error leaves nothing else behind, neither
    // a user nor a different status.
    EXPECT_EQ(notifier->state(), AuthState::signedOut());
}

}  // namespace
}  // namespace tavix
