#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "core/api/interceptor.h"

namespace tavix {

class TokenStorage;
class SessionExpiry;

// Attaches the backend's bearer token and renews it on 401.
//
// The token goes only to backend paths (relative ones), never to an absolute
// address. A 401 of a backend call is answered by one refresh and one re-send
// through the whole chain. Refreshes are single-flight: the 401s that arrive
// while a refresh runs wait for it instead of starting their own, since a
// backend that rotates refresh tokens would otherwise see an old token and end
// the session; and a 401 of a request sent with an older token than the stored
// one is re-sent with the stored token without refreshing again. A refused
// refresh (or a re-send refused again) clears the tokens and schedules the
// session-expired handler; the caller then gets its first 401.
class AuthInterceptor : public Interceptor, public std::enable_shared_from_this<AuthInterceptor> {
public:
    static constexpr auto kResendMark = "_authResend";
    // A client for one refresh call (same base address, its own time-outs).
    using RefreshClientFactory = std::function<std::unique_ptr<HttpClient>()>;

    AuthInterceptor(std::shared_ptr<TokenStorage> tokens, RefreshClientFactory refreshClient,
                    std::shared_ptr<SessionExpiry> sessionExpiry);

    static bool isTavixApiRequest(const HttpRequest& request) { return !request.isAbsolute(); }
    static bool sendsToken(const HttpRequest& request);
    static bool mayRefresh(const RequestError& error);

    QCoro::Task<HookResult> onRequest(HttpRequest& request) override;
    QCoro::Task<HookResult> onError(RequestError& error, HttpClient& client) override;

    // Number of refresh calls made so far (diagnostics and tests).
    int refreshCount() const { return m_refreshCount; }

private:
    class Flight;
    enum class Outcome { Renewed, Refused, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString accessToken;
    };

    QCoro::Task<Result> sharedRefresh(QString refreshToken);
    QCoro::Task<void> runRefresh(std::shared_ptr<Flight> flight, QString refreshToken);
    QCoro::Task<void> expireSession();

    std::shared_ptr<TokenStorage> m_tokens;
    RefreshClientFactory m_refreshClient;
    std::shared_ptr<SessionExpiry> m_sessionExpiry;
    std::shared_ptr<Flight> m_flight;
    int m_refreshCount = 0;
};

}  // namespace tavix
