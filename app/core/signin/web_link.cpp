/*
 * Checks that a text is a web address before passing it to the injected opener, and turns a
 * refusal, a missing opener or an exception into false; the log lines leave the address out.
 */
#include "core/signin/web_link.h"

#include "base/logging/console_log.h"

namespace tavix {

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
