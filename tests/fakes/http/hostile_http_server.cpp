/*
 * Serves bodies that never finish, to any client that sends a complete request head. accept()
 * collects the head of each connection and calls answer(), which writes the response head and then
 * either keeps the socket's queue full through feed() or starts a timer that writes single bytes.
 * Each socket deletes itself on disconnect, and that ends its answer.
 */
#include "fakes/http/hostile_http_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace tavix::fakes {

namespace {
// How much an endless body keeps queued ahead of the client.
constexpr qint64 kQueued = 256 * 1024;
}  // namespace

HostileHttpServer::HostileHttpServer(Mode mode, QByteArray piece, QByteArray contentType,
                                     std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent),
      m_mode(mode),
      m_piece(std::move(piece)),
      m_contentType(std::move(contentType)),
      m_interval(interval),
      m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &HostileHttpServer::accept);
}

HostileHttpServer::~HostileHttpServer() {
    for (const auto& socket : m_sockets) {
        if (socket)
            socket->abort();
    }
}

bool HostileHttpServer::start() {
    return m_server->isListening() || m_server->listen(QHostAddress::LocalHost, 0);
}

QString HostileHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(path);
}

int HostileHttpServer::openConnections() const {
    int open = 0;
    for (const auto& socket : m_sockets) {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    }
    return open;
}

void HostileHttpServer::accept() {
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        m_sockets << socket;
        // The list entry stays behind as a null QPointer, which openConnections() and the
        // destructor skip.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            // One answer per connection: later input is read and thrown away, so it cannot start a
            // second body.
            if (socket->property("answered").toBool()) {
                socket->readAll();
                return;
            }
            // The head may arrive in several reads, so it is gathered until the blank line that
            // ends it.
            request->append(socket->readAll());
            if (request->contains("\r\n\r\n")) {
                socket->setProperty("answered", true);
                answer(socket);
            }
        });
    }
}

void HostileHttpServer::answer(QTcpSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\nConnection: close\r\n\r\n");
    if (m_mode == Mode::Endless) {
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { feed(socket); });
        feed(socket);
        return;
    }
    // Owned by the socket, so the ticking stops when the socket is deleted.
    auto* timer = new QTimer(socket);
    auto at = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, this, [this, socket, at] {
        if (m_piece.isEmpty())
            return;
        // The position wraps around: the piece "abc" is sent as a, b, c, a and so on.
        socket->write(m_piece.mid(*at % m_piece.size(), 1));
        ++*at;
        ++m_sent;
    });
    timer->start(m_interval);
}

void HostileHttpServer::feed(QTcpSocket* socket) {
    // Pieces of 100 KiB are queued until 300 KiB wait, then bytesWritten calls back as the client
    // reads. Without the limit the queue would grow without end. m_sent counts bytes queued, not
    // bytes received.
    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kQueued) {
        socket->write(m_piece);
        m_sent += m_piece.size();
    }
}

}  // namespace tavix::fakes
