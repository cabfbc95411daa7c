/*
 * Signs backend requests with the stored access token and turns a 401 into a refresh and a
 * re-send. onRequest reads the token from storage, while onError decides between re-sending with a
 * newer stored token and joining the refresh held in m_flight. The refresh runs as its own
 * coroutine, stores the new tokens and then wakes the waiters, which each re-send their own
 * request. A 401 for the refresh or for the re-send ends the session through expireSession.
 */
#include "core/api/interceptors/auth_interceptor.h"

#include <QJsonObject>

#include "base/async/next_emission.h"
#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"

namespace tavix {

// One refresh in progress and, once done, its result for every waiter.
class AuthInterceptor::Flight : public QObject {
    Q_OBJECT
public:
    // Set before finished() is emitted, so a caller that comes later reads the result instead of
    // waiting for a signal that has already gone.
    bool done = false;
    Result result;
Q_SIGNALS:
    void finished();
};

namespace {
QByteArray bearer(const QString& token) {
    return QByteArrayLiteral("Bearer ") + token.toUtf8();
}
}  // namespace

AuthInterceptor::AuthInterceptor(std::shared_ptr<TokenStorage> tokens, RefreshClientFactory refreshClient,
                                 std::shared_ptr<SessionExpiry> sessionExpiry)
    : m_tokens(std::move(tokens)),
      m_refreshClient(std::move(refreshClient)),
      m_sessionExpiry(std::move(sessionExpiry)) {}

bool AuthInterceptor::sendsToken(const HttpRequest& request) {
    if (!isTavixApiRequest(request))
        return false;
    const QString& path = request.path;
    // Auth paths go out without a stored token, except these two: "/auth/refresh" gets none,
    // "/auth/logout-all" gets one.
    if (path.contains(QLatin1String("/auth/")))
        return path.contains(QLatin1String("/device/confirm/")) ||
               path.contains(QLatin1String("/auth/logout-all"));
    return true;
}

bool AuthInterceptor::mayRefresh(const RequestError& error) {
    const auto& request = error.request();
    // The mark that onError puts on its re-send keeps a second 401 from starting another round,
    // which could otherwise repeat without end.
    return error.status() == 401 && isTavixApiRequest(request) &&
           !request.path.contains(QLatin1String("/auth/")) &&
           !request.path.contains(QLatin1String("/unlock")) &&
           !request.extra.value(QLatin1String(kResendMark)).toBool();
}

QCoro::Task<HookResult> AuthInterceptor::onRequest(HttpRequest& request) {
    if (sendsToken(request)) {
        const auto token = co_await m_tokens->getAccessToken();
        if (token && !token->isEmpty())
            request.setHeader("Authorization", bearer(*token));
    } else if (!isTavixApiRequest(request)) {
        // Whatever the caller put there, a bearer never leaves for another host.
        request.removeHeader("Authorization");
    }
    co_return HookResult::next();
}

QCoro::Task<HookResult> AuthInterceptor::onError(RequestError& error, HttpClient& client) {
    if (!mayRefresh(error))
        co_return HookResult::next();
    const auto refreshToken = co_await m_tokens->getRefreshToken();
    if (!refreshToken || refreshToken->isEmpty())
        co_return HookResult::next();

    QString accessToken;
    const auto current = co_await m_tokens->getAccessToken();
    // A request that left without a bearer differs from the stored token too, so it is also
    // re-sent without a refresh.
    if (current && !current->isEmpty() && error.request().header("Authorization") != bearer(*current)) {
        // Renewed since this request left: send it again with the new token.
        accessToken = *current;
    } else {
        const Result result = co_await sharedRefresh(*refreshToken);
        if (result.outcome != Outcome::Renewed)
            co_return HookResult::next();
        accessToken = result.accessToken;
    }

    HttpRequest again = error.request();
    again.setHeader("Authorization", bearer(accessToken));
    again.extra.insert(QLatin1String(kResendMark), true);
    // A catch handler can't contain co_await, so the status is carried out of it and judged below.
    std::optional<int> resendStatus;
    try {
        co_return HookResult::resolve(co_await client.send(again));
    } catch (const RequestError& failure) {
        resendStatus = failure.status();
    }
    if (resendStatus == 401)
        co_await expireSession();
    co_return HookResult::next();
}

QCoro::Task<AuthInterceptor::Result> AuthInterceptor::sharedRefresh(QString refreshToken) {
    // Nothing suspends between this test and the assignment, so two 401s handled on one thread
    // can't both start a refresh.
    if (!m_flight) {
        m_flight = std::make_shared<Flight>();
        spawn(runRefresh(m_flight, refreshToken), QStringLiteral("token refresh"));
    }
    auto flight = m_flight;
    if (!flight->done)
        co_await nextEmission(flight.get(), &Flight::finished);
    // Every waiter gets its own copy (g++ 12 would move out of the shared one).
    Result result = flight->result;
    co_return result;
}

QCoro::Task<void> AuthInterceptor::runRefresh(std::shared_ptr<Flight> flight, QString refreshToken) {
    // Keeps the interceptor alive across the awaits below; it must therefore be owned by a
    // shared_ptr.
    auto self = shared_from_this();
    ++m_refreshCount;
    Result result;
    std::optional<int> failedStatus;
    try {
        auto refreshClient = m_refreshClient();
        QJsonObject body;
        body.insert(QLatin1String("refresh_token"), refreshToken);
        const auto response = co_await refreshClient->post(QString::fromLatin1("/auth/refresh"), body);
        const auto tokens = response.json.toObject().value(QLatin1String("tokens")).toObject();
        const auto access = tokens.value(QLatin1String("access_token"));
        const auto refresh = tokens.value(QLatin1String("refresh_token"));
        // An answer lacking either token keeps the default outcome Failed: nothing is stored and
        // the waiters pass their 401 on.
        if (access.isString() && refresh.isString()) {
            // Stored before the waiters wake, because their re-send passes onRequest again and
            // takes its token from storage.
            co_await m_tokens->saveTokens(access.toString(), refresh.toString());
            result = {Outcome::Renewed, access.toString()};
        }
    } catch (const RequestError& failure) {
        failedStatus = failure.status();
    } catch (const std::exception&) {
        // Anything else leaves the tokens as they are; waiters still get an answer.
    }
    // Only a 401 ends the session; a time-out or a 500 stays Failed and keeps the tokens for a
    // later try.
    if (failedStatus == 401) {
        result.outcome = Outcome::Refused;
        co_await expireSession();
    }
    flight->result = result;
    flight->done = true;
    // Freed before the signal, so a woken waiter that needs another refresh starts a new one
    // instead of joining this finished one. The local pointer keeps the object alive for the
    // emission.
    if (m_flight == flight)
        m_flight.reset();
    Q_EMIT flight->finished();
}

QCoro::Task<void> AuthInterceptor::expireSession() {
    co_await m_tokens->clearAuth();
    if (m_sessionExpiry)
        m_sessionExpiry->schedule();
}

}  // namespace tavix

#include "auth_interceptor.moc"
