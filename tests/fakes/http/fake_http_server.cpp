/*
 * Answers HTTP requests on a loopback socket from handlers registered by method and path. start()
 * or startTls() opens the socket through listenOn(), which binds it to the QAbstractHttpServer
 * base; the base parses a request and calls handleRequest(). That one logs the request, picks a
 * handler with findHandler(), runs it and passes the FakeResponse to deliver(), at once or from a
 * timer. deliver() frames the answer and writes it straight to the socket. Routes and log are
 * plain members without a lock, so they must be used from the server's thread.
 */
#include "fakes/http/fake_http_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QJsonObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <utility>

namespace tavix::fakes {

namespace {

// The result is compared byte for byte with the method given to route() and routePrefix(), so a
// handler registered for "get" would never match.
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
        case QHttpServerRequest::Method::Get:
            return QByteArrayLiteral("GET");
        case QHttpServerRequest::Method::Put:
            return QByteArrayLiteral("PUT");
        case QHttpServerRequest::Method::Delete:
            return QByteArrayLiteral("DELETE");
        case QHttpServerRequest::Method::Post:
            return QByteArrayLiteral("POST");
        case QHttpServerRequest::Method::Head:
            return QByteArrayLiteral("HEAD");
        case QHttpServerRequest::Method::Options:
            return QByteArrayLiteral("OPTIONS");
        case QHttpServerRequest::Method::Patch:
            return QByteArrayLiteral("PATCH");
        case QHttpServerRequest::Method::Connect:
            return QByteArrayLiteral("CONNECT");
        case QHttpServerRequest::Method::Trace:
            return QByteArrayLiteral("TRACE");
        default:
            return QByteArrayLiteral("UNKNOWN");
    }
}

// An unlisted status still gets a phrase: 418 goes out as "HTTP/1.1 418 Status", so a handler may
// use any number.
QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Payload Too Large";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Range Not Satisfiable";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "Status";
    }
}

// Echoes the method and the decoded path that found no route, which shows a failing test what was
// asked for.
FakeResponse notFound(const QByteArray& method, const QString& path) {
    return FakeResponse::json(QJsonObject{{QStringLiteral("error"), QStringLiteral("not_found")},
                                          {QStringLiteral("method"), QString::fromLatin1(method)},
                                          {QStringLiteral("path"), path}},
                              404);
}

}  // namespace

FakeHttpServer::FakeHttpServer(QObject* parent) : QAbstractHttpServer(parent) {}

FakeHttpServer::~FakeHttpServer() = default;

bool FakeHttpServer::start(quint16 port) {
    if (m_tcpServer)
        return true;
    return listenOn(new QTcpServer(this), port);
}

bool FakeHttpServer::startTls(const QSslCertificate& certificate, const QSslKey& key, quint16 port) {
    if (m_tcpServer)
        return true;
    auto* sslServer = new QSslServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // Set before listening, so that even the first connection is encrypted with this certificate
    // and key.
    sslServer->setSslConfiguration(configuration);
    // Takes the result of listening, so a failed attempt leaves baseUrl() on "http".
    m_tls = listenOn(sslServer, port);
    return m_tls;
}

bool FakeHttpServer::listenOn(QTcpServer* server, quint16 port) {
    // Loopback only: a test server must never be reachable from the network.
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), port)) {
        // The text belongs to the server object, so it is copied before the delete. m_tcpServer
        // stays null on this path, which lets a later start() try again.
        m_error = server->errorString();
        delete server;
        return false;
    }
    m_error.clear();
    m_tcpServer = server;
    // bind() expects a server that is already listening, hence its place after listen(). From here
    // on the base takes the connections and calls handleRequest().
    bind(m_tcpServer);
    return true;
}

bool FakeHttpServer::isListening() const {
    return m_tcpServer && m_tcpServer->isListening();
}

quint16 FakeHttpServer::port() const {
    return isListening() ? m_tcpServer->serverPort() : 0;
}

QUrl FakeHttpServer::baseUrl() const {
    if (!isListening())
        return {};
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(m_tls ? "https" : "http")).arg(port()));
}

QUrl FakeHttpServer::url(const QString& pathAndQuery) const {
    if (!isListening())
        return {};
    // url("api/x") and url("/api/x") give the same address. The joined text is parsed as a whole,
    // so "?page=2" ends up as the query and not as part of the path.
    const QString separator = pathAndQuery.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    return QUrl(baseUrl().toString() + separator + pathAndQuery);
}

void FakeHttpServer::route(const QByteArray& method, const QString& path, Handler handler) {
    m_routes.insert({method, path}, std::move(handler));
}

void FakeHttpServer::routePrefix(const QByteArray& method, const QString& prefix, Handler handler) {
    const auto it = std::find_if(m_prefixRoutes.begin(), m_prefixRoutes.end(), [&](const PrefixRoute& route) {
        return route.method == method && route.prefix == prefix;
    });
    // Replacing in place keeps each pair of method and prefix unique, which is why findHandler()
    // never meets two matching prefixes of equal length.
    if (it != m_prefixRoutes.end()) {
        it->handler = std::move(handler);
    } else {
        m_prefixRoutes.push_back({method, prefix, std::move(handler)});
    }
}

void FakeHttpServer::removeRoute(const QByteArray& method, const QString& path) {
    m_routes.remove({method, path});
}

void FakeHttpServer::removePrefixRoute(const QByteArray& method, const QString& prefix) {
    std::erase_if(m_prefixRoutes,
                  [&](const PrefixRoute& route) { return route.method == method && route.prefix == prefix; });
}

QList<RecordedRequest> FakeHttpServer::requests(const QString& path) const {
    QList<RecordedRequest> matching;
    std::copy_if(m_requests.cbegin(), m_requests.cend(), std::back_inserter(matching),
                 [&path](const RecordedRequest& request) { return request.path == path; });
    return matching;
}

RecordedRequest FakeHttpServer::lastRequest() const {
    // constLast() must not be called on an empty list, hence the check.
    return m_requests.isEmpty() ? RecordedRequest() : m_requests.constLast();
}

bool FakeHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.url = request.url();
    // Routes are matched on this decoded form: a request for "/a%20b" finds the route "/a b". The
    // query is not part of it.
    recorded.path = recorded.url.path(QUrl::FullyDecoded);
    recorded.query = request.query();
    recorded.headers = request.headers();
    recorded.body = request.body();
    recorded.receivedAt = QDateTime::currentDateTimeUtc();
    // Logged before the signal and the handler, so both can already see the request through
    // lastRequest(). Requests that end in a 404, a drop or a hang are logged too.
    m_requests.append(recorded);
    Q_EMIT requestReceived(recorded);

    // A copy, so a handler that swaps routes cannot destroy itself while it runs.
    const Handler handler = findHandler(recorded.method, recorded.path);
    const FakeResponse response = handler ? handler(recorded) : notFound(recorded.method, recorded.path);
    // HEAD needs a route of its own, as a GET route does not match it. Its handler may return a
    // full body: deliver() announces the length and leaves the bytes out.
    const bool headersOnly = recorded.method == "HEAD";

    // Returning true tells the base that the request is taken care of; false would send it on to
    // missingHandler(). Nothing is written and no timer starts, so the client waits on an open
    // connection.
    if (response.outcome == FakeResponse::Outcome::Hang)
        return true;
    if (response.delay <= std::chrono::milliseconds::zero()) {
        deliver(socket, headersOnly, response);
        return true;
    }
    // The client may give up and close the connection before the timer fires; the
    // socket is then gone, and the answer with it.
    QTimer::singleShot(response.delay, this,
                       [this, socket = QPointer<QTcpSocket>(socket), headersOnly, response] {
                           if (socket)
                               deliver(socket, headersOnly, response);
                       });
    return true;
}

void FakeHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    // handleRequest() answers everything; this is only here because the base demands it.
    const QByteArray method = methodName(request.method());
    deliver(socket, method == "HEAD", notFound(method, request.url().path(QUrl::FullyDecoded)));
}

// With prefixes "/api/" and "/api/profiles/" registered, "/api/profiles/7" goes to the second and
// "/api/x" to the first, whatever the order of registration. When nothing matches, the empty
// Handler makes handleRequest() answer with notFound().
FakeHttpServer::Handler FakeHttpServer::findHandler(const QByteArray& method, const QString& path) const {
    if (const auto exact = m_routes.constFind({method, path}); exact != m_routes.cend())
        return *exact;
    const PrefixRoute* best = nullptr;
    for (const auto& route : m_prefixRoutes) {
        if (route.method != method || !path.startsWith(route.prefix))
            continue;
        if (!best || route.prefix.size() > best->prefix.size())
            best = &route;
    }
    return best ? best->handler : Handler();
}

void FakeHttpServer::deliver(QTcpSocket* socket, bool headersOnly, const FakeResponse& response) {
    // A socket object can outlive its connection, for instance when the client left during a
    // delay, so existing is not enough.
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    switch (response.outcome) {
        case FakeResponse::Outcome::Hang:
            return;
        case FakeResponse::Outcome::Drop:
            // abort() closes at once without flushing, so the client sees the connection end with
            // no status line.
            socket->abort();
            return;
        case FakeResponse::Outcome::Answer:
            break;
    }

    // Written by hand rather than through QHttpServerResponder: the responder only
    // takes a fixed header list and a known status code, and tests need any of both.
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // These two headers decide the framing. If the handler gave either a length or chunked coding,
    // it is kept as given; otherwise the true body size is announced, "Content-Length: 0" for an
    // empty body.
    const auto* announced = findHeader(response.headers, "Content-Length");
    const auto* encoding = findHeader(response.headers, "Transfer-Encoding");
    const bool chunked = encoding && encoding->second.trimmed().toLower() == "chunked";
    if (!announced && !chunked)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "\r\n";
    socket->write(head);
    // Stops only after the length has been added, so a HEAD answer carries the same headers as the
    // full one.
    if (headersOnly)
        return;
    if (chunked) {
        // The body in chunks of 64 KiB, then the closing empty chunk.
        constexpr qsizetype kChunk = 64 * 1024;
        for (qsizetype at = 0; at < response.body.size(); at += kChunk) {
            const QByteArray piece = response.body.mid(at, kChunk);
            // Each chunk starts with its size in hexadecimal: a body of 100000 bytes goes out as
            // "10000" with 65536 bytes, then "86a0" with the other 34464. An empty body skips the
            // loop and sends just the closing chunk.
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        }
        socket->write("0\r\n\r\n");
        return;
    }
    socket->write(response.body);
    // With "Content-Length: 1000" and a body of 400 bytes, the client gets 400 and then the close.
    // disconnectFromHost() first sends what is still queued, where abort() would lose it.
    if (announced && announced->second.trimmed().toLongLong() > response.body.size())
        socket->disconnectFromHost();
}

}  // namespace tavix::fakes
