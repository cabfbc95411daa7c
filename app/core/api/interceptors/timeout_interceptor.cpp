/*
 * Judges the two limits separately: a marked request with a 45 s send limit and no receive limit
 * keeps the 45 s and receives for 600 s.
 */
#include "core/api/interceptors/timeout_interceptor.h"

#include "core/api/api_timeouts.h"

namespace tavix {

QCoro::Task<HookResult> TimeoutInterceptor::onRequest(HttpRequest& request) {
    if (request.extra.value(QLatin1String(ApiTimeouts::kUseLongReceive)).toBool()) {
        if (!request.receiveTimeout || *request.receiveTimeout == kUsual)
            request.receiveTimeout = kLong;
        if (!request.sendTimeout || *request.sendTimeout == kUsual)
            request.sendTimeout = kLong;
    }
    co_return HookResult::next();
}

}  // namespace tavix
