#pragma once

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/api/http_request.h"
#include "core/api/http_response.h"
#include "core/api/request_error.h"

namespace tavix {

class HttpClient;

// What a hook decided: pass on to the next interceptor, complete the call with
// a response, or fail it with an error.
class HookResult {
public:
    enum class Action { Next, Resolve, Reject };

    HookResult() = default;
    static HookResult next() { return HookResult(Action::Next); }
    static HookResult resolve(HttpResponse response);
    static HookResult reject(RequestError error);

    Action action() const { return m_action; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    const std::optional<RequestError>& error() const { return m_error; }

private:
    explicit HookResult(Action action) : m_action(action) {}

    Action m_action = Action::Next;
    std::optional<HttpResponse> m_response;
    std::optional<RequestError> m_error;
};

// One link of an HttpClient's chain. Request hooks run in chain order before the
// request is sent, response and error hooks in chain order after it. The hooks
// not overridden pass on unchanged. The referenced request, response or error
// may be changed in place before passing on.
class Interceptor {
public:
    virtual ~Interceptor() = default;

    virtual QCoro::Task<HookResult> onRequest(HttpRequest& request);
    virtual QCoro::Task<HookResult> onResponse(HttpResponse& response);
    // `client` is the client running the chain, for hooks that send again.
    virtual QCoro::Task<HookResult> onError(RequestError& error, HttpClient& client);
};

}  // namespace tavix
