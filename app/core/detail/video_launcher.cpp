/*
 * Checks a video address and passes it to the caller's opener.
 */
#include "core/detail/video_launcher.h"

namespace tavix {

bool VideoLauncher::launch(const QString& address, const Opener& open) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A relative address has no scheme and is refused here.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Calling an empty std::function would throw, so a missing opener counts as not opened.
    return open && open(url);
}

}  // namespace tavix
