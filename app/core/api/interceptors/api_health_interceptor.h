#pragma once

#include <memory>

#include "core/api/interceptor.h"

namespace tavix {

class ApiHealthTracker;

// Feeds the health flag from backend calls: a fresh answer records a success,
// a 5xx, a 408, a time-out or a connection failure records a failure. Answers
// served from the response store and requests to other hosts (absolute
// addresses) leave the flag alone. Never changes what passes through.
class ApiHealthInterceptor : public Interceptor {
public:
    explicit ApiHealthInterceptor(std::shared_ptr<ApiHealthTracker> tracker);

    static bool isServerOrNetworkFailure(const RequestError& error);

    QCoro::Task<HookResult> onResponse(HttpResponse& response) override;
    QCoro::Task<HookResult> onError(RequestError& error, HttpClient& client) override;

private:
    std::shared_ptr<ApiHealthTracker> m_tracker;
};

}  // namespace tavix
