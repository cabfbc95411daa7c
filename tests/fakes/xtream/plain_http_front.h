#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace tavix::fakes {

// A port that speaks only plain HTTP, as a provider without TLS does: HTTP
// requests are passed through to `target` (e.g. a FakeXtreamPanel's port),
// while a TLS handshake gets the plain "400 Bad Request" that web servers send
// back to one, which a TLS client reads as a wrong protocol version.
class PlainHttpFront : public QObject {
    Q_OBJECT
public:
    explicit PlainHttpFront(quint16 target, QObject* parent = nullptr);
    ~PlainHttpFront() override;

    [[nodiscard]] bool start();
    // "https://127.0.0.1:PORT" and "http://127.0.0.1:PORT" of this front.
    QString httpsHost() const;
    QString httpHost() const;
    int handshakesRefused() const { return m_refused; }

private:
    void accept();
    void relay(QTcpSocket* client);

    quint16 m_target;
    QTcpServer* m_server;
    int m_refused = 0;
};

}  // namespace tavix::fakes
