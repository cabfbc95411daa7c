#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace tavix::fakes {

// A server on 127.0.0.1 that answers every request with a 200 whose body never
// behaves: it either never ends (the same piece written again as fast as the
// client reads) or trickles (one byte of the piece per interval, for ever).
// No length is announced; the connection stays open until the client leaves.
// For testing that downloads are bounded in size and in time.
class HostileHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Mode { Endless, Trickle };

    HostileHttpServer(Mode mode, QByteArray piece, QByteArray contentType = "text/plain",
                      std::chrono::milliseconds interval = std::chrono::milliseconds(20),
                      QObject* parent = nullptr);
    ~HostileHttpServer() override;

    [[nodiscard]] bool start();
    // "http://127.0.0.1:PORT" + path
    QString url(const QString& path) const;
    qint64 bytesSent() const { return m_sent; }
    int connections() const { return m_connections; }
    // Clients that are still connected.
    int openConnections() const;

private:
    void accept();
    void answer(QTcpSocket* socket);
    void feed(QTcpSocket* socket);

    Mode m_mode;
    QByteArray m_piece;
    QByteArray m_contentType;
    std::chrono::milliseconds m_interval;
    QTcpServer* m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    qint64 m_sent = 0;
    int m_connections = 0;
};

}  // namespace tavix::fakes
