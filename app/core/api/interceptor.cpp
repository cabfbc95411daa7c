/*
 * Builds the verdicts a hook hands back and supplies the pass-through hooks. Resolve fills only
 * the response and reject only the error, so a reader must check action() before opening either
 * optional.
 */
#include "core/api/interceptor.h"

namespace tavix {

HookResult HookResult::resolve(HttpResponse response) {
    HookResult result(Action::Resolve);
    result.m_response = std::move(response);
    return result;
}

HookResult HookResult::reject(RequestError error) {
    HookResult result(Action::Reject);
    result.m_error = std::move(error);
    return result;
}

QCoro::Task<HookResult> Interceptor::onRequest(HttpRequest&) {
    co_return HookResult::next();
}

QCoro::Task<HookResult> Interceptor::onResponse(HttpResponse&) {
    co_return HookResult::next();
}

QCoro::Task<HookResult> Interceptor::onError(RequestError&, HttpClient&) {
    co_return HookResult::next();
}

}  // namespace tavix
