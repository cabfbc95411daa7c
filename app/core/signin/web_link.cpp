#include "core/signin/web_link.h"

#include "base/logging/console_log.h"

namespace tavix {

std::optional<QUrl> webAddress(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

bool openWebAddress(const UrlOpener& opener, const QString& text) {
    const auto url = webAddress(text);
    if (!url) {
        diag("signin") << "not opening an address that is not http or https";
        return false;
    }
    if (!opener)
        return false;
    try {
        return opener(*url);
    } catch (...) {
        diagWarning("signin") << "the browser could not be opened";
        return false;
    }
}

}  // namespace tavix
