#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavix {

// Which addresses the engine may be handed. Streams must use a network scheme
// (http, https, rtmp, rtmps, rtsp, rtp, udp); local files are accepted only
// inside the app's download folder, checked after following links, so nothing
// from a playlist or a crafted address makes libmpv read other files or use
// its special protocols (edl://, av://, memory://, fd://, ...).
class StreamAddressPolicy {
public:
    static const QStringList& networkSchemes();

    // The folder that holds downloaded media; the downloads code sets it once
    // it has worked it out. Empty (the default): no local file is accepted.
    static void setDownloadFolder(const QString& path);
    static QString downloadFolder();

    // The address to hand to the engine (a canonical path for a local file),
    // or absent when the address is refused.
    static std::optional<QString> admit(const QString& address, const QString& downloadFolder);
    static std::optional<QString> admit(const QString& address) { return admit(address, downloadFolder()); }

    // A local file inside `folder` (after following links), as its canonical path.
    static std::optional<QString> localFileInside(const QString& address, const QString& folder);
};

}  // namespace tavix
