/*
 * Listens on a loopback port and sorts each client by the first byte it sends: a TLS handshake is
 * counted and gets a fixed 400 reply, anything else is piped to the target port. accept() makes
 * that choice once per socket and hands the plain ones to relay(), which opens a second socket and
 * passes bytes and closing both ways without parsing them. start() must succeed before the host
 * strings carry a usable port.
 */
#include "fakes/xtream/plain_http_front.h"

#include <QAbstractSocket>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace tavix::fakes {

namespace {
constexpr char kTlsHandshakeRecord = 0x16;
}  // namespace

PlainHttpFront::PlainHttpFront(quint16 target, QObject* parent)
    : QObject(parent), m_target(target), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &PlainHttpFront::accept);
}

PlainHttpFront::~PlainHttpFront() = default;

bool PlainHttpFront::start() {
    // Port 0 lets the system pick a free port; a repeated call keeps the one already taken.
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, 0);
}

QString PlainHttpFront::httpsHost() const {
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server->serverPort());
}

QString PlainHttpFront::httpHost() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void PlainHttpFront::accept() {
    while (QTcpSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        // The first byte tells a TLS handshake from an HTTP request line.
        connect(client, &QTcpSocket::readyRead, this, [this, client] {
            // This handler stays connected after relay() adds its own, so without the mark every
            // later chunk would open another upstream connection.
            if (client->property("decided").toBool())
                return;
            client->setProperty("decided", true);
            // peek() leaves the byte in the buffer, so relay() still reads the request from its
            // start. A GET begins with 'G', 0x47.
            if (client->peek(1).startsWith(kTlsHandshakeRecord)) {
                ++m_refused;
                client->readAll();
                client->write(
                    "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\nContent-Length: 40\r\n"
                    "Connection: close\r\n\r\nThe plain HTTP request was sent to HTTPS");
                // Closes only after the queued reply has been written.
                client->disconnectFromHost();
                return;
            }
            relay(client);
        });
    }
}

void PlainHttpFront::relay(QTcpSocket* client) {
    // Guarded as the sockets they are for their whole life: tearing the
    // front down destroys one end, whose ~QAbstractSocket() still signals the
    // other end (and back) after its QTcpSocket part is gone.
    QPointer<QAbstractSocket> upstream = new QTcpSocket(client);
    QPointer<QAbstractSocket> downstream = client;
    // These bytes have already been signalled, and a short request may bring no further readyRead,
    // so they are kept until the upstream connects.
    const QByteArray first = client->readAll();
    connect(upstream, &QTcpSocket::connected, client, [upstream, first] { upstream->write(first); });
    connect(client, &QTcpSocket::readyRead, upstream, [upstream, downstream] {
        if (upstream && downstream)
            upstream->write(downstream->readAll());
    });
    connect(upstream, &QTcpSocket::readyRead, client, [upstream, downstream] {
        if (upstream && downstream)
            downstream->write(upstream->readAll());
    });
    // Closing passes across too; queued bytes are still sent first, so a reply that ends by
    // closing is not cut short.
    connect(upstream, &QTcpSocket::disconnected, client, [downstream] {
        if (downstream)
            downstream->disconnectFromHost();
    });
    connect(client, &QTcpSocket::disconnected, upstream, [upstream] {
        if (upstream)
            upstream->disconnectFromHost();
    });
    upstream->connectToHost(QHostAddress::LocalHost, m_target);
}

}  // namespace tavix::fakes
