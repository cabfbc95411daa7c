/*
 * Moves the account through its sign-in states using backend replies, the token store and the
 * start-up snapshot. Both sign-in calls share one path: ask the backend, clear the previous
 * account's data, store the new tokens, match the local account row, run the optional hooks and
 * publish Authenticated last. Sign-out runs the same clearing and ends in the signed-out state; a
 * refused renewal, a missing refresh token and the all-devices call lead there too. The tasks can
 * suspend at a co_await, so another call may change the state or the snapshot between two steps.
 */
#include "core/auth/auth_notifier.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "base/async/spawn.h"
#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/time/clock.h"
#include "core/api/http_client.h"
#include "core/api/interceptors/app_version_interceptor.h"
#include "core/api/request_error.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/startup/startup_cache.h"

namespace tavix {

namespace {

// The body of a failed reply: its decoded JSON, or the raw body read as JSON.
QJsonValue replyBody(const RequestError& error) {
    // A request that failed before any answer arrived has no response. The null value makes
    // extractErrorMessage return none, and the sign-in then shows its fallback text.
    if (!error.response())
        return QJsonValue();
    const HttpResponse& response = *error.response();
    if (response.isJson)
        return response.json;
    const auto document = QJsonDocument::fromJson(response.body);
    // Only an object is passed on, because the caller looks up a key in it; an HTML page or a list
    // gives null.
    if (document.isObject())
        return document.object();
    return QJsonValue();
}

// A pair made by readTokens holds two non-empty texts; a default one is just a placeholder until
// the reply is read.
struct TokenPair {
    QString access;
    QString refresh;
};

// The "tokens" map of a reply; throws when it or either text is missing.
TokenPair readTokens(const QJsonValue& body) {
    // toObject() on anything but an object gives an empty one, so these lookups cannot fail and a
    // wrong shape is caught by the single test below. Empty texts are refused as well, since
    // hasTokens() counts an empty access token as none.
    const QJsonValue tokens = body.toObject().value(QLatin1String("tokens"));
    const QJsonValue access = tokens.toObject().value(QLatin1String("access_token"));
    const QJsonValue refresh = tokens.toObject().value(QLatin1String("refresh_token"));
    if (!tokens.isObject() || !access.isString() || !refresh.isString() || access.toString().isEmpty() ||
        refresh.toString().isEmpty())
        throw std::runtime_error("reply without tokens");
    return TokenPair{access.toString(), refresh.toString()};
}

// The order of the tests matters: hasTokens means something only once tokensKnown is set, so an
// undecided snapshot gives Checking and not Unauthenticated.
AuthStatus initialStatus(const StartupCache* startup) {
    if (!startup)
        return AuthStatus::Unauthenticated;
    if (!startup->tokensKnown)
        return AuthStatus::Checking;
    return startup->hasTokens ? AuthStatus::Authenticated : AuthStatus::Unauthenticated;
}

}  // namespace

// The base class is initialised before m_deps, so the snapshot is read from deps before deps is
// moved from.
AuthNotifier::AuthNotifier(AuthDependencies deps, QObject* parent)
    : StateNotifier<AuthState>(AuthState(initialStatus(deps.startup.get()), std::nullopt, std::nullopt),
                               parent),
      m_deps(std::move(deps)) {
    if (m_deps.sessionExpiry) {
        // schedule() queues its own copy of the handler, which may still run after this object is
        // gone; the guarded pointer turns that late call into nothing.
        QPointer<AuthNotifier> self(this);
        m_deps.sessionExpiry->setHandler([self] {
            if (self)
                spawn(self->logout(), QStringLiteral("sign-out after refused session renewal"));
        });
    }
    spawn(checkAuth(), QStringLiteral("auth check"));
}

AuthNotifier::~AuthNotifier() {
    // Emptying the slot makes later schedule() calls do nothing.
    if (m_deps.sessionExpiry)
        m_deps.sessionExpiry->setHandler({});
}

QCoro::Task<void> AuthNotifier::checkAuth() {
    QPointer<AuthNotifier> self(this);
    // The local shared pointer keeps the token store alive through the wait even if the notifier
    // is destroyed meanwhile. After the wait, members may be touched only once self has been
    // tested.
    auto tokens = m_deps.tokens;
    auto hasTask = tokens->hasTokens();
    const bool has = co_await hasTask;
    if (!self)
        co_return;
    // A sign-in or sign-out while the store was silent has decided already.
    if (m_deps.startup && !m_deps.startup->tokensKnown)
        m_deps.startup->setHasTokens(has);
    // Loading belongs to a sign-in in flight, which publishes its own outcome, so the result of
    // the store is not written over it.
    if (state().status() != AuthStatus::Loading)
        setState(state().copyWith(has ? AuthStatus::Authenticated : AuthStatus::Unauthenticated));
    if (has && m_deps.scheduleBootstrapAfterFirstFrame)
        m_deps.scheduleBootstrapAfterFirstFrame();
    // The flag is set before the signal, so a slot that asks isChecked() already gets true.
    m_checked = true;
    Q_EMIT checked();
}

// Differs from registration only in the path and the fallback text; failures end up in the state's
// error and not as an exception from the request.
QCoro::Task<void> AuthNotifier::login(QString email, QString password) {
    auto task = signIn(QStringLiteral("/auth/login"), std::move(email), std::move(password),
                       QStringLiteral("Login failed"));
    co_await task;
}

QCoro::Task<void> AuthNotifier::registerAccount(QString email, QString password) {
    auto task = signIn(QStringLiteral("/auth/register"), std::move(email), std::move(password),
                       QStringLiteral("Registration failed"));
    co_await task;
}

std::optional<QString> AuthNotifier::extractErrorMessage(const QJsonValue& body) {
    if (!body.isObject())
        return std::nullopt;
    // An empty text counts as none, so the caller falls back to its own wording and never shows a
    // blank message. {"error":"Locked"} gives "Locked", {"error":5} gives none.
    const QJsonValue error = body.toObject().value(QLatin1String("error"));
    if (!error.isString() || error.toString().isEmpty())
        return std::nullopt;
    return error.toString();
}

// What the previous account left is cleared only once the backend accepted
// the new sign-in: a mistyped password must not erase the settings, the
// offline queue or the caches of the account still on the device.
QCoro::Task<void> AuthNotifier::signIn(QString path, QString email, QString password, QString fallback) {
    // copyWith without an error also drops the message of the previous attempt.
    setState(state().copyWith(AuthStatus::Loading));
    auto api = m_deps.api;
    // Both are filled inside the try and used after it. Nothing on the device changes until the
    // tokens and the user have been read successfully.
    TokenPair tokens;
    std::optional<User> user;
    try {
        QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("password"), password}};
        auto request = api->post(path, body);
        const HttpResponse response = co_await request;
        tokens = readTokens(response.json);
        const QJsonValue userJson = response.json.toObject().value(QLatin1String("user"));
        if (!userJson.isObject())
            throw std::runtime_error("reply without user");
        user = User::fromJson(userJson.toObject(), QStringLiteral("user"));
    } catch (const RequestError& error) {
        // The backend's own text wins over the fallback, and whichever is chosen passes through
        // redactSecrets before it enters the state.
        setState(state().copyWith(AuthStatus::Unauthenticated, std::nullopt,
                                  redactSecrets(extractErrorMessage(replyBody(error)).value_or(fallback))));
        co_return;
    } catch (...) {
        // A 2xx reply the app cannot use: an error state, not an endless wait.
        diagWarning("auth") << "sign-in reply without tokens or user";
        setState(state().copyWith(AuthStatus::Unauthenticated, std::nullopt, fallback));
        co_return;
    }

    // This must come before saveTokens: the clearing empties the token store, so the other order
    // would delete the tokens just received.
    auto clearing = clearAccountData();
    co_await clearing;
    auto saving = m_deps.tokens->saveTokens(tokens.access, tokens.refresh);
    co_await saving;
    // The clearing has also reset the snapshot, so it is told about the new tokens only now.
    m_deps.startup->setHasTokens(true);
    if (m_deps.setTelemetryUser)
        m_deps.setTelemetryUser(user->id());
    // Failures in this step are captured inside it, so a problem with the local row does not stop
    // the sign-in.
    auto reconciling = reconcileLocalAccount(*user);
    co_await reconciling;
    if (m_deps.invalidateForNewAccount)
        m_deps.invalidateForNewAccount();
    if (m_deps.startBootstrap)
        m_deps.startBootstrap();
    if (m_deps.startBootSync)
        m_deps.startBootSync();
    // Published last, so a listener that reacts to Authenticated finds the tokens stored and the
    // hooks already run.
    setState(state().copyWith(AuthStatus::Authenticated, *user));
}

QCoro::Task<void> AuthNotifier::clearAccountData() {
    // The queue goes first so that no write of the old account is replayed
    // with the new account's token.
    if (m_deps.clearOfflineQueue) {
        auto queue = m_deps.clearOfflineQueue();
        co_await queue;
    }
    // This reaches further than the tokens: TokenStorage::clear also removes the last known
    // sources and the preferences outside kSurvivingKeys.
    auto tokens = m_deps.tokens->clear();
    co_await tokens;
    auto startup = m_deps.startup->clearOnLogout();
    co_await startup;
    if (m_deps.clearResponseCache) {
        auto cache = m_deps.clearResponseCache();
        co_await cache;
    }
}

QCoro::Task<void> AuthNotifier::reconcileLocalAccount(User user) {
    try {
        std::optional<QString> stored;
        if (m_deps.storedUserId) {
            auto read = m_deps.storedUserId();
            stored = co_await read;
        }
        // The catalogue is wiped only when another account is on record: stored "a1" against new
        // "b2" wipes, while the same id or no stored id keeps it. The new id is recorded after the
        // wipe, so if the wipe throws, the old id stays and the next sign-in compares again.
        if (stored && *stored != user.id() && m_deps.wipeCatalogue) {
            auto wipe = m_deps.wipeCatalogue();
            co_await wipe;
        }
        if (m_deps.setLocalAccount) {
            auto record = m_deps.setLocalAccount(user.email(), user.id());
            co_await record;
        }
    } catch (...) {
        capture(QStringLiteral("local account reconciliation"), std::current_exception());
    }
}

// Expects the tokens to be stored already and clears nothing. Unlike signIn, it publishes the
// state before the hooks run, and it keeps whatever user the state holds.
QCoro::Task<void> AuthNotifier::setAuthenticated() {
    m_deps.startup->setHasTokens(true);
    setState(state().copyWith(AuthStatus::Authenticated));
    if (m_deps.invalidateForNewAccount)
        m_deps.invalidateForNewAccount();
    if (m_deps.startBootstrap)
        m_deps.startBootstrap();
    if (m_deps.startBootSync)
        m_deps.startBootSync();
    co_return;
}

QCoro::Task<void> AuthNotifier::logout() {
    if (m_deps.setTelemetryUser)
        m_deps.setTelemetryUser(std::nullopt);
    auto cleared = clearAccountData();
    co_await cleared;
    if (m_deps.resetCatalogueBaseline) {
        // A failed reset is captured and passed over, because the caches, the holders and the
        // state below must still be brought to signed out.
        try {
            auto reset = m_deps.resetCatalogueBaseline();
            co_await reset;
        } catch (...) {
            capture(QStringLiteral("catalogue baseline reset"), std::current_exception());
        }
    }
    if (m_deps.clearImageCache)
        m_deps.clearImageCache();
    if (m_deps.invalidateAll)
        m_deps.invalidateAll();
    // A fresh default state is used because copyWith cannot remove the user.
    setState(AuthState::signedOut());
}

QCoro::Task<bool> AuthNotifier::logoutAllDevices() {
    bool confirmed = false;
    try {
        auto api = m_deps.api;
        // The request goes out before logout(), while the tokens of this account are still stored.
        // Reaching the line after the wait is what counts as confirmation, since a failed request
        // throws.
        auto request = api->post(QStringLiteral("/auth/logout-all"));
        co_await request;
        confirmed = true;
    } catch (const RequestError& error) {
        diagWarning("auth") << "sign-out on all devices failed:" << redactSecrets(error.toString());
    } catch (...) {
        diagWarning("auth") << "sign-out on all devices failed";
    }
    auto local = logout();
    co_await local;
    co_return confirmed;
}

QCoro::Task<void> AuthNotifier::proactivelyRefreshIfNeeded() {
    if (state().status() != AuthStatus::Authenticated)
        co_return;
    auto tokens = m_deps.tokens;
    auto readAccess = tokens->getAccessToken();
    const std::optional<QString> access = co_await readAccess;
    if (!access || access->isEmpty())
        co_return;
    // A token whose expiry cannot be read is renewed as well. With the margin of 300 seconds, at
    // 12:00 a token ending at 12:10 is left alone, while one ending at 12:05 or 12:03 is renewed.
    const auto expiry = jwtExpiry(*access);
    const QDateTime horizon = m_deps.clock->now().addSecs(kRefreshMarginSeconds);
    if (expiry && *expiry > horizon)
        co_return;

    auto readRefresh = tokens->getRefreshToken();
    const std::optional<QString> refresh = co_await readRefresh;
    // Without a refresh token the session cannot be renewed, so it ends here.
    if (!refresh || refresh->isEmpty()) {
        auto out = logout();
        co_await out;
        co_return;
    }

    // The refresh gets a client of its own with at most the version interceptor, so a 401 to the
    // refresh request comes straight to the catch below.
    HttpClientOptions options;
    options.baseUrl = m_deps.apiBaseUrl;
    options.connectTimeout = std::chrono::seconds(10);
    options.receiveTimeout = std::chrono::seconds(10);
    options.defaultHeaders = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    options.clock = m_deps.clock;
    std::vector<std::shared_ptr<Interceptor>> chain;
    if (m_deps.version)
        chain.push_back(std::make_shared<AppVersionInterceptor>(m_deps.version));
    auto bare = std::make_shared<HttpClient>(options, chain);

    // C++ allows no co_await inside a catch block, so the handler only notes the refusal and the
    // sign-out follows after it.
    bool refused = false;
    try {
        QJsonObject body{{QStringLiteral("refresh_token"), *refresh}};
        auto request = bare->post(QStringLiteral("/auth/refresh"), body);
        const HttpResponse response = co_await request;
        // readTokens throws before anything is saved, so an unusable reply leaves the stored pair
        // in place.
        const TokenPair pair = readTokens(response.json);
        auto save = tokens->saveTokens(pair.access, pair.refresh);
        co_await save;
    } catch (const RequestError& error) {
        // Only a 401 ends the session. A server error or a lost connection says nothing about the
        // refresh token, so the user stays signed in.
        refused = error.status() == 401;
        if (!refused)
            diag("auth") << "token refresh failed; kept the stored tokens:"
                         << redactSecrets(error.toString());
    } catch (...) {
        diagWarning("auth") << "token refresh reply without tokens; kept the stored tokens";
    }
    if (refused) {
        auto out = logout();
        co_await out;
    }
}

void AuthNotifier::setError(const QString& message) {
    setState(state().copyWith(AuthStatus::Unauthenticated, std::nullopt, message));
}

void AuthNotifier::clearError() {
    // Without this test a call in the signed-in state would turn it into Unauthenticated. Here
    // errors are only ever set together with Unauthenticated, so dropping one does not change the
    // status.
    if (!state().error())
        return;
    setState(state().copyWith(AuthStatus::Unauthenticated));
}

// The failure goes to the hook when one is set, otherwise to the reporter used for spawned tasks.
void AuthNotifier::capture(const QString& what, std::exception_ptr error) const {
    if (m_deps.captureException)
        m_deps.captureException(what, error);
    else
        reportSpawnFailure(what, error);
}

}  // namespace tavix
