#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <vector>

#include "fakes/http/fake_response.h"
#include "fakes/http/recorded_request.h"

class QSslCertificate;
class QSslKey;
class QTcpServer;

namespace tavix::fakes {

// A real HTTP/1.1 server on 127.0.0.1 for tests, benchmarks and the dev server.
// Every request is recorded, then answered by the route registered for its
// method and path; anything else gets a 404 with a small JSON body. Routes can
// be swapped at any time, so a test can change the server's mind mid-flight.
// It lives on the thread that created it and needs that thread's event loop.
class FakeHttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const RecordedRequest& request)>;

    explicit FakeHttpServer(QObject* parent = nullptr);
    ~FakeHttpServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. False (with errorString())
    // when the port cannot be had. Starting a started server changes nothing.
    [[nodiscard]] bool start(quint16 port = 0);
    // The same over TLS with the given certificate and key ("https://…").
    [[nodiscard]] bool startTls(const QSslCertificate& certificate, const QSslKey& key, quint16 port = 0);
    bool isListening() const;
    QString errorString() const { return m_error; }
    quint16 port() const;
    // "http://127.0.0.1:PORT" ("https://" once started with TLS)
    QUrl baseUrl() const;
    // baseUrl() joined with a path that may carry a query, e.g. url("/api/x?page=2").
    QUrl url(const QString& pathAndQuery) const;

    // Answers `method` (e.g. "GET") on exactly `path`; replaces an earlier handler for the same pair.
    void route(const QByteArray& method, const QString& path, Handler handler);
    // Answers `method` on every path starting with `prefix`, e.g. "/api/profiles/".
    // An exact route wins over a prefix; among prefixes the longest wins.
    void routePrefix(const QByteArray& method, const QString& prefix, Handler handler);
    void removeRoute(const QByteArray& method, const QString& path);
    void removePrefixRoute(const QByteArray& method, const QString& prefix);

    QList<RecordedRequest> requests() const { return m_requests; }
    // Only those whose decoded path is exactly `path`.
    QList<RecordedRequest> requests(const QString& path) const;
    // The most recent one; a default (empty) request when none came yet.
    RecordedRequest lastRequest() const;
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    // Emitted once a request is recorded, before its handler runs.
    void requestReceived(const tavix::fakes::RecordedRequest& request);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct PrefixRoute {
        QByteArray method;
        QString prefix;
        Handler handler;
    };

    Handler findHandler(const QByteArray& method, const QString& path) const;
    void deliver(QTcpSocket* socket, bool headersOnly, const FakeResponse& response);

    bool listenOn(QTcpServer* server, quint16 port);

    QTcpServer* m_tcpServer = nullptr;
    bool m_tls = false;
    QString m_error;
    QHash<QPair<QByteArray, QString>, Handler> m_routes;
    std::vector<PrefixRoute> m_prefixRoutes;
    QList<RecordedRequest> m_requests;
};

}  // namespace tavix::fakes
