#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "fakes/http/fake_http_server.h"

namespace tavix::fakes {

// Posters and channel logos for the dev world, on a port of their own:
// GET /pictures/KEY.png (or /t/p/SIZE/KEY.png) answers one PNG drawn from the key alone (a gradient
// and a few shapes in colours taken from a digest of the key), so a key
// always looks the same and two keys almost never alike. "backdrop-" keys
// are landscape, "logo-" keys a white wordmark on a transparent strip. Keys are short runs
// of letters, digits, "-" and "_"; anything else is 404. Drawing needs no
// display.
class DevPictureServer {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 360;

    DevPictureServer();

    // Listens on 127.0.0.1; port 0 picks a free one.
    [[nodiscard]] bool start(quint16 port = 0);
    FakeHttpServer& server() { return m_server; }
    // "http://127.0.0.1:PORT"
    QString host() const;
    // The address of the picture of `key` (which must be a valid key).
    QString pictureUrl(const QString& key) const;
    // The same pictures in the image service's shape: "<host>/t/p", and
    // "<host>/t/p/<size>/<key>.png".
    QString imageServiceUrl() const;
    QString imageServicePictureUrl(const QString& size, const QString& key) const;
    // The public web address of the dev world: "<host>/web"; share links
    // ("/web/detail/<type>/<id>") answer a plain page.
    QString webUrl() const;

    static bool isValidKey(const QString& key);
    // The PNG of `key`; empty for an invalid key.
    static QByteArray render(const QString& key);

private:
    FakeResponse answer(const RecordedRequest& request);

    FakeHttpServer m_server;
    // Drawn pictures by key; a browsing session asks for the same ones again.
    QHash<QString, QByteArray> m_drawn;
};

}  // namespace tavix::fakes
