/*
 * Decides whether an address may be opened: a network address with a listed scheme, or an existing
 * file inside the download folder. admit sends paths and file addresses to localFileInside and
 * checks the rest itself. A network address is returned as given, a local one as its canonical
 * path. The stored folder is guarded by a mutex, but admit uses the folder passed to it and does
 * not read the stored one.
 */
#include "core/player/stream_address_policy.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QUrl>

namespace tavix {

namespace {
QMutex& folderMutex() {
    static QMutex mutex;
    return mutex;
}
QString& folderValue() {
    static QString folder;
    return folder;
}
bool needsHost(const QString& scheme) {
    return scheme != QLatin1String("udp") && scheme != QLatin1String("rtp");
}
}  // namespace

const QStringList& StreamAddressPolicy::networkSchemes() {
    static const QStringList schemes{QStringLiteral("http"),  QStringLiteral("https"), QStringLiteral("rtmp"),
                                     QStringLiteral("rtmps"), QStringLiteral("rtsp"),  QStringLiteral("rtp"),
                                     QStringLiteral("udp")};
    return schemes;
}

void StreamAddressPolicy::setDownloadFolder(const QString& path) {
    const QMutexLocker lock(&folderMutex());
    folderValue() = path;
}

// Returns a copy made under the lock, so a later setDownloadFolder on another thread cannot change
// what the caller holds.
QString StreamAddressPolicy::downloadFolder() {
    const QMutexLocker lock(&folderMutex());
    return folderValue();
}

std::optional<QString> StreamAddressPolicy::admit(const QString& address, const QString& downloadFolder) {
    // Surrounding white space leads to refusal; it is not trimmed away.
    if (address.isEmpty() || address.trimmed() != address)
        return std::nullopt;
    // This comes before the URL checks because a bare path parses as a relative URL and "file" is
    // not a listed scheme, so both would be refused below.
    if (address.startsWith(QLatin1Char('/')) ||
        address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return localFileInside(address, downloadFolder);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (!networkSchemes().contains(scheme))
        return std::nullopt;
    if (needsHost(scheme) && url.host().isEmpty())
        return std::nullopt;
    return address;
}

std::optional<QString> StreamAddressPolicy::localFileInside(const QString& address, const QString& folder) {
    if (folder.isEmpty())
        return std::nullopt;
    QString path = address;
    if (!address.startsWith(QLatin1Char('/'))) {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty())
            return std::nullopt;
        path = url.toLocalFile();
    }
    // Canonical paths have links and ".." resolved, so a link in the folder that points outside it
    // fails the prefix test. For a path that does not exist the result is empty.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty() || !file.isFile())
        return std::nullopt;
    // The added slash keeps neighbours out: with the root /data/dl, the file /data/dl2/a.ts does
    // not match.
    if (!canonical.startsWith(QDir(root).absolutePath() + QLatin1Char('/')))
        return std::nullopt;
    return canonical;
}

}  // namespace tavix
