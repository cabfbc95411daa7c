/*
 * Asks the locale source anew for each request and writes its language code as a header; without a
 * code, the request keeps the header it had.
 */
#include "core/api/interceptors/accept_language_interceptor.h"

namespace tavix {

AcceptLanguageInterceptor::AcceptLanguageInterceptor(LocaleSource locale) : m_locale(std::move(locale)) {}

QString AcceptLanguageInterceptor::languageCode(const QLocale& locale) {
    const auto language = locale.language();
    // QLocale::C would otherwise go out as the code "C".
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(language);
}

QCoro::Task<HookResult> AcceptLanguageInterceptor::onRequest(HttpRequest& request) {
    const QString code = languageCode(m_locale());
    if (!code.isEmpty())
        request.setHeader("Accept-Language", code.toUtf8());
    co_return HookResult::next();
}

}  // namespace tavix
