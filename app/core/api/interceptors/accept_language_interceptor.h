#pragma once

#include <QLocale>
#include <functional>

#include "core/api/interceptor.h"

namespace tavix {

// Sets "Accept-Language" to the bare language code of the system locale
// ("fr", no region, no weights).
class AcceptLanguageInterceptor : public Interceptor {
public:
    using LocaleSource = std::function<QLocale()>;

    explicit AcceptLanguageInterceptor(LocaleSource locale = [] { return QLocale::system(); });

    // "" for the C locale and unknown languages. Qt maps deprecated codes to
    // their preferred values ("iw" reads as Hebrew, written "he").
    static QString languageCode(const QLocale& locale);

    QCoro::Task<HookResult> onRequest(HttpRequest& request) override;

private:
    LocaleSource m_locale;
};

}  // namespace tavix
