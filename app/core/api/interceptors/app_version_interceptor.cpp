/*
 * Puts the shared version text on outgoing requests; a null version object or an empty text leaves
 * the headers as they were.
 */
#include "core/api/interceptors/app_version_interceptor.h"

namespace tavix {

AppVersionInterceptor::AppVersionInterceptor(std::shared_ptr<AppVersion> version)
    : m_version(std::move(version)) {}

QCoro::Task<HookResult> AppVersionInterceptor::onRequest(HttpRequest& request) {
    const QString text = m_version ? m_version->text() : QString();
    if (!text.isEmpty())
        request.setHeader("X-App-Version", text.toUtf8());
    co_return HookResult::next();
}

}  // namespace tavix
