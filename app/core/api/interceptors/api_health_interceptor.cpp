/*
 * Sorts finished backend calls into successes and failures for the shared tracker.
 */
#include "core/api/interceptors/api_health_interceptor.h"

#include "core/api/api_health_tracker.h"

namespace tavix {

ApiHealthInterceptor::ApiHealthInterceptor(std::shared_ptr<ApiHealthTracker> tracker)
    : m_tracker(std::move(tracker)) {}

bool ApiHealthInterceptor::isServerOrNetworkFailure(const RequestError& error) {
    // The status counts whatever the error's kind, so a 503 is a failure at once. A 404 falls
    // through to the kind test and, as a BadResponse, records nothing.
    if (const auto status = error.status(); status && ((*status >= 500 && *status <= 599) || *status == 408))
        return true;
    return error.isTimeout() || error.kind() == RequestError::Kind::ConnectionError;
}

QCoro::Task<HookResult> ApiHealthInterceptor::onResponse(HttpResponse& response) {
    if (!response.request.isAbsolute() && !response.servedFromStore())
        m_tracker->recordSuccess();
    co_return HookResult::next();
}

QCoro::Task<HookResult> ApiHealthInterceptor::onError(RequestError& error, HttpClient&) {
    if (!error.request().isAbsolute() && isServerOrNetworkFailure(error))
        m_tracker->recordFailure();
    co_return HookResult::next();
}

}  // namespace tavix
