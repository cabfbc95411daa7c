/*
 * Tells local files from streams by the form of the address alone, without looking at the disk; a
 * bare path is settled before any URL parsing.
 */
#include "core/player/player_utilities.h"

#include <QUrl>

namespace tavix {

bool NativePlayerLauncher::isLocalFile(const QString& address) {
    if (address.startsWith(QLatin1Char('/')))
        return true;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("file") || scheme == QLatin1String("content") ||
           scheme == QLatin1String("asset");
}

QCoro::Task<> PlayerSystemControls::restoreBrightness() {
    co_return;
}

}  // namespace tavix
