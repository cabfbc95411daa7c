/*
 * Drives a local HTTP server double through a real QNetworkAccessManager and checks both sides of
 * an exchange: what the client received and what the server recorded. Tests register handlers on
 * the fixture's server, send a request through a coroutine that is waited on in an event loop, and
 * compare the collected Exchange. They cover routing and its precedence, status mapping, handlers
 * replaced during a call, delayed, dropped and hanging answers, and binding to loopback. The
 * request log grows until it is cleared, so tests that count entries clear it first or send a
 * single request.
 */
#include <gtest/gtest.h>

#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <memory>

#include "fakes/http/fake_http_server.h"

using namespace std::chrono_literals;

namespace tavix::fakes {
namespace {

// What the client saw of one exchange.
struct Exchange {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QByteArray body;
    HttpHeaders headers;

    QByteArray header(QByteArrayView name) const { return headerValue(headers, name); }
    QJsonObject jsonObject() const { return QJsonDocument::fromJson(body).object(); }
};

// The status stays 0 when no HTTP answer arrived, because a missing attribute converts to 0; the
// error field then tells what happened. A failed reply is collected in the same way as a good one,
// so error bodies such as that of a 404 can be checked.
Exchange collect(QNetworkReply* reply) {
    Exchange exchange;
    exchange.error = reply->error();
    exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is closed, and reading it only earns a warning.
    if (reply->isOpen())
        exchange.body = reply->readAll();
    for (const auto& [name, value] : reply->rawHeaderPairs())
        exchange.headers.append({name, value});
    return exchange;
}

// The request, method and body are taken by value so that they live in the coroutine frame across
// the suspension. The manager is a reference and has to outlive the task. HEAD goes through its
// own call so that Qt handles the reply as one without a body.
QCoro::Task<Exchange> exchangeAsync(QNetworkAccessManager& network, QNetworkRequest request,
                                    QByteArray method, QByteArray body) {
    std::unique_ptr<QNetworkReply> reply(method == "HEAD" ? network.head(request)
                                                          : network.sendCustomRequest(request, method, body));
    co_await reply.get();
    co_return collect(reply.get());
}

// Each test gets its own server and client, set up in SetUp and gone afterwards. waitFor runs an
// event loop, so sockets and timers go on working while a test waits for its answer.
class FakeHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy from the environment would route loopback traffic elsewhere.
        m_network.setProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
    }

    Exchange send(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                  const HttpHeaders& headers = {}) {
        QNetworkRequest request(m_server.url(pathAndQuery));
        for (const auto& [name, value] : headers)
            request.setRawHeader(name, value);
        return QCoro::waitFor(exchangeAsync(m_network, request, method, body));
    }

    Exchange get(const QString& pathAndQuery) { return send("GET", pathAndQuery); }

    QNetworkAccessManager m_network;
    FakeHttpServer m_server;
};

// The response is captured by value: the handler outlives the argument and gives a fresh copy on
// each call.
FakeHttpServer::Handler answer(const FakeResponse& response) {
    return [response](const RecordedRequest&) { return response; };
}

TEST_F(FakeHttpServerTest, RouteAnswersWithJson) {
    m_server.route("GET", "/api/ping", answer(FakeResponse::json(QJsonObject{{"ok", true}, {"n", 3}})));

    const Exchange exchange = get("/api/ping");

    EXPECT_EQ(exchange.error, QNetworkReply::NoError);
    EXPECT_EQ(exchange.status, 200);
    EXPECT_EQ(exchange.header("content-type"), "application/json");
    EXPECT_EQ(exchange.jsonObject(), (QJsonObject{{"ok", true}, {"n", 3}}));
    ASSERT_EQ(m_server.requests().size(), 1);
    EXPECT_EQ(m_server.lastRequest().method, "GET");
    EXPECT_EQ(m_server.lastRequest().path, "/api/ping");
}

TEST_F(FakeHttpServerTest, UnroutedRequestsGet404AndAreStillRecorded) {
    m_server.route("GET", "/api/ping", answer(FakeResponse::text("pong")));
    m_server.routePrefix("GET", "/api/profiles/", answer(FakeResponse::text("profile")));
    struct Case {
        QByteArray method;
        QString path;
    };
    // Several of these paths nearly match a registered route, so a server that compared too
    // loosely, or ignored the method, would answer 200 instead of 404.
    const Case cases[] = {
        {"GET", "/nowhere"},            // no route at all
        {"POST", "/api/ping"},          // path known, method not
        {"GET", "/api/ping/extra"},     // exact routes do not match longer paths
        {"GET", "/api/profiles"},       // a prefix route needs its whole prefix
        {"DELETE", "/api/profiles/7"},  // prefix known, method not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.method + " " + c.path.toUtf8()).toStdString());
        m_server.clearRequests();

        const Exchange exchange = send(c.method, c.path);

        EXPECT_EQ(exchange.status, 404);
        EXPECT_EQ(exchange.error, QNetworkReply::ContentNotFoundError);
        EXPECT_EQ(exchange.jsonObject().value("error").toString(), "not_found");
        EXPECT_EQ(exchange.jsonObject().value("path").toString(), c.path);
        ASSERT_EQ(m_server.requests(c.path).size(), 1);
        EXPECT_EQ(m_server.lastRequest().method, c.method);
    }
}

TEST_F(FakeHttpServerTest, RecordsMethodPathQueryHeadersAndBody) {
    m_server.route("POST", "/api/items", answer(FakeResponse::empty(201)));
    QList<QString> signalled;
    QObject::connect(&m_server, &FakeHttpServer::requestReceived,
                     [&signalled](const RecordedRequest& request) { signalled.append(request.path); });
    const QByteArray body = R"({"name":"Ünïcode \u00e9","tags":[1,2]})";

    // The query must be split at & before it is decoded: q=a%20b%26c gives "a b&c", whereas
    // decoding first would cut the value to "a b" and add a stray key c.
    const Exchange exchange = send("POST", "/api/items?page=2&q=a%20b%26c", body,
                                   {{"Content-Type", "application/json"}, {"X-Tavix-Probe", "Yes Sir"}});

    EXPECT_EQ(exchange.status, 201);
    ASSERT_EQ(m_server.requests("/api/items").size(), 1);
    const RecordedRequest request = m_server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/items");
    EXPECT_EQ(request.queryValue("page"), "2");
    EXPECT_EQ(request.queryValue("q"), "a b&c");
    EXPECT_TRUE(request.queryValue("missing").isEmpty());
    for (const QByteArrayView spelling : {"X-Tavix-Probe", "x-tavix-probe", "X-TAVIX-PROBE"}) {
        EXPECT_TRUE(request.hasHeader(spelling)) << spelling.data();
        EXPECT_EQ(request.header(spelling), "Yes Sir") << spelling.data();
    }
    EXPECT_FALSE(request.hasHeader("X-Absent"));
    EXPECT_EQ(request.header("content-length"), QByteArray::number(body.size()));
    EXPECT_EQ(request.body, body);
    EXPECT_EQ(request.json().object().value("tags").toArray().size(), 2);
    EXPECT_TRUE(request.receivedAt.isValid());
    EXPECT_EQ(signalled, QList<QString>{"/api/items"});

    m_server.clearRequests();
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_TRUE(m_server.lastRequest().method.isEmpty());
}

TEST_F(FakeHttpServerTest, StatusHeadersAndBodyReachTheClient) {
    struct Case {
        FakeResponse response;
        int status;
        QNetworkReply::NetworkError error;
        QByteArray body;
    };
    // Qt maps the status to an error by itself: 401 and 503 have codes of their own, 429 falls
    // into the general content error, and 299 counts as success like any 2xx. Error answers must
    // still deliver their body. The three-byte payload needs an explicit length because it begins
    // with a zero byte.
    const Case cases[] = {
        {FakeResponse::json(QJsonArray{1, 2}, 201), 201, QNetworkReply::NoError, "[1,2]"},
        {FakeResponse::empty(204), 204, QNetworkReply::NoError, ""},
        {FakeResponse::text("who are you", 401), 401, QNetworkReply::AuthenticationRequiredError,
         "who are you"},
        {FakeResponse::text("slow down", 429), 429, QNetworkReply::UnknownContentError, "slow down"},
        {FakeResponse::bytes(QByteArray("\x00\x01\xff", 3), "application/octet-stream", 503), 503,
         QNetworkReply::ServiceUnavailableError, QByteArray("\x00\x01\xff", 3)},
        {FakeResponse::text("odd", 299), 299, QNetworkReply::NoError, "odd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Registering the same method and path again replaces the previous case's handler. The
        // response is copied first, so adding the ETag leaves the table unchanged.
        m_server.route("GET", "/answer", answer(FakeResponse(c.response).withHeader("ETag", "\"v2\"")));

        const Exchange exchange = get("/answer");

        EXPECT_EQ(exchange.status, c.status);
        EXPECT_EQ(exchange.error, c.error);
        EXPECT_EQ(exchange.body, c.body);
        EXPECT_EQ(exchange.header("etag"), "\"v2\"");
    }
}

TEST_F(FakeHttpServerTest, HeadAnswerCarriesNoBodyAndKeepsTheConnectionUsable) {
    // The length header must announce the 1000 bytes a GET would deliver, although none follow.
    // The second request can travel over the same kept-alive connection, where stray bytes would
    // spoil its answer.
    const QByteArray content(1000, 'x');
    m_server.route("HEAD", "/file", answer(FakeResponse::bytes(content, "video/mp2t")));
    m_server.route("GET", "/after", answer(FakeResponse::text("next")));

    const Exchange head = send("HEAD", "/file");
    // A body after a HEAD answer would be read as the start of the next answer.
    const Exchange next = get("/after");

    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("content-length"), "1000");
    EXPECT_TRUE(head.body.isEmpty());
    EXPECT_EQ(next.status, 200);
    EXPECT_EQ(next.body, "next");
}

TEST_F(FakeHttpServerTest, PrefixRoutesSeeTheWholePathAndYieldToExactAndLongerRoutes) {
    // The tag shows which route answered and the path shows what its handler was given.
    const auto echo = [](const QString& tag) {
        return [tag](const RecordedRequest& request) { return FakeResponse::text(tag + ":" + request.path); };
    };
    m_server.routePrefix("GET", "/api/profiles/", echo("profiles"));
    m_server.routePrefix("GET", "/api/profiles/archived/", echo("archived"));
    m_server.route("GET", "/api/profiles/me", echo("me"));
    struct Case {
        QString path;
        QString body;
    };
    // An exact route wins over a prefix, and of two matching prefixes the longer one wins:
    // /api/profiles/archived/9 fits both, yet archived answers. The prefix is not cut off the
    // path, and %20 reaches the handler as a space.
    const Case cases[] = {
        {"/api/profiles/42", "profiles:/api/profiles/42"},
        {"/api/profiles/42/avatar", "profiles:/api/profiles/42/avatar"},
        {"/api/profiles/me", "me:/api/profiles/me"},
        {"/api/profiles/mine", "profiles:/api/profiles/mine"},
        {"/api/profiles/archived/9", "archived:/api/profiles/archived/9"},
        {"/api/profiles/a%20b", "profiles:/api/profiles/a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Exchange exchange = get(c.path);
        EXPECT_EQ(exchange.status, 200);
        EXPECT_EQ(QString::fromUtf8(exchange.body), c.body);
    }
}

TEST_F(FakeHttpServerTest, HandlersCanBeReplacedAndRemovedAtRunTime) {
    m_server.route("GET", "/state", answer(FakeResponse::text("v1")));
    EXPECT_EQ(get("/state").body, "v1");

    m_server.route("GET", "/state", answer(FakeResponse::text("v2")));
    EXPECT_EQ(get("/state").body, "v2");

    // A handler that replaces itself keeps running to the end of its own call.
    m_server.route("GET", "/state", [this, marker = QString("first")](const RecordedRequest&) {
        m_server.route("GET", "/state", answer(FakeResponse::text("second")));
        return FakeResponse::text(marker);
    });
    EXPECT_EQ(get("/state").body, "first");
    EXPECT_EQ(get("/state").body, "second");

    m_server.removeRoute("GET", "/state");
    EXPECT_EQ(get("/state").status, 404);

    m_server.routePrefix("GET", "/items/", answer(FakeResponse::text("old")));
    m_server.routePrefix("GET", "/items/", answer(FakeResponse::text("new")));
    EXPECT_EQ(get("/items/1").body, "new");
    m_server.removePrefixRoute("GET", "/items/");
    EXPECT_EQ(get("/items/1").status, 404);
}

TEST_F(FakeHttpServerTest, DelayedAnswerArrivesLaterWhileOtherRequestsAreServed) {
    m_server.route("GET", "/slow", answer(FakeResponse::text("finally").withDelay(1s)));
    m_server.route("GET", "/fast", answer(FakeResponse::text("at once")));

    // This request is started but not waited for. It makes progress inside the event loop that
    // get() runs for the fast one, which shows that a pending delay does not block the server.
    std::unique_ptr<QNetworkReply> slow(m_network.get(QNetworkRequest(m_server.url("/slow"))));
    const Exchange fast = get("/fast");
    // Read now, because the wait below would make it true in any case.
    const bool slowDoneWhenFastWas = slow->isFinished();
    QCoro::waitFor(qCoro(slow.get()).waitForFinished());
    const Exchange late = collect(slow.get());

    EXPECT_EQ(fast.body, "at once");
    EXPECT_FALSE(slowDoneWhenFastWas);
    EXPECT_EQ(late.error, QNetworkReply::NoError);
    EXPECT_EQ(late.status, 200);
    EXPECT_EQ(late.body, "finally");
}

TEST_F(FakeHttpServerTest, ClientGivingUpOnADelayedAnswerLeavesTheServerServing) {
    m_server.route("GET", "/slow", answer(FakeResponse::text("too late").withDelay(100ms)));
    // Started after the first timer and longer, so it fires after it: once this
    // answer is in, the abandoned one has had its turn.
    m_server.route("GET", "/slower", answer(FakeResponse::text("still here").withDelay(400ms)));

    std::unique_ptr<QNetworkReply> abandoned(m_network.get(QNetworkRequest(m_server.url("/slow"))));
    // Waiting for the server's signal makes sure the request has arrived, so the abort hits a
    // delayed answer and not a request still on its way.
    QCoro::waitFor(qCoro(&m_server, &FakeHttpServer::requestReceived));
    abandoned->abort();
    const Exchange after = get("/slower");

    EXPECT_EQ(abandoned->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(after.body, "still here");
    EXPECT_EQ(get("/slow").body, "too late");
}

TEST_F(FakeHttpServerTest, BrokenAnswersSurfaceAsNetworkErrors) {
    struct Case {
        const char* name;
        FakeResponse response;
        int transferTimeoutMs;
        QNetworkReply::NetworkError error;
    };
    // A transfer time-out of 0 switches the client's timer off, so the first three cases have to
    // end through the connection closing. The cut-short answer promises 100 bytes and carries 10,
    // so the client still lacks 90 when it closes.
    const Case cases[] = {
        {"dropped", FakeResponse::dropped(), 0, QNetworkReply::RemoteHostClosedError},
        {"dropped later", FakeResponse::dropped().withDelay(50ms), 0, QNetworkReply::RemoteHostClosedError},
        {"cut short", FakeResponse::text("0123456789").withHeader("Content-Length", "100"), 0,
         QNetworkReply::RemoteHostClosedError},
        // Never answered: only the client's own time-out ends the wait.
        {"hanging", FakeResponse::hanging(), 100, QNetworkReply::OperationCanceledError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.route("GET", "/broken", answer(c.response));
        QNetworkRequest request(m_server.url("/broken"));
        request.setTransferTimeout(c.transferTimeoutMs);

        // Calls exchangeAsync directly because send() builds its own request and could not carry
        // the time-out.
        const Exchange exchange = QCoro::waitFor(exchangeAsync(m_network, request, "GET", {}));

        EXPECT_EQ(exchange.error, c.error);
        EXPECT_FALSE(m_server.requests("/broken").isEmpty());
        // The server keeps answering on fresh connections.
        m_server.route("GET", "/fine", answer(FakeResponse::text("fine")));
        EXPECT_EQ(get("/fine").body, "fine");
    }
}

TEST_F(FakeHttpServerTest, ServersAreIndependent) {
    FakeHttpServer other;
    ASSERT_TRUE(other.start());
    m_server.route("GET", "/who", answer(FakeResponse::text("first")));
    other.route("GET", "/who", answer(FakeResponse::text("second")));

    QNetworkRequest request(other.url("/who"));
    const Exchange fromOther = QCoro::waitFor(exchangeAsync(m_network, request, "GET", {}));
    const Exchange fromFirst = get("/who");

    EXPECT_NE(other.port(), m_server.port());
    EXPECT_EQ(fromOther.body, "second");
    EXPECT_EQ(fromFirst.body, "first");
    EXPECT_EQ(other.requests().size(), 1);
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(FakeHttpServerTest, StartFailsOnATakenPortAndReportsWhy) {
    FakeHttpServer other;

    // The fixture's server has held this port since SetUp. A failed start must leave the object in
    // its stopped state, with no address to hand out.
    EXPECT_FALSE(other.start(m_server.port()));
    EXPECT_FALSE(other.errorString().isEmpty());
    EXPECT_FALSE(other.isListening());
    EXPECT_TRUE(other.baseUrl().isEmpty());
}

TEST_F(FakeHttpServerTest, ListensOnLoopbackOnly) {
    EXPECT_EQ(m_server.baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.port())));
    struct Case {
        const char* address;
        bool reachable;
    };
    // All of 127.0.0.0/8 is loopback on Linux, but only a socket bound to 127.0.0.1
    // itself (rather than to every address) refuses 127.0.0.2.
    const Case cases[] = {{"127.0.0.1", true}, {"127.0.0.2", false}, {"::1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        QTcpSocket socket;
        socket.setProxy(QNetworkProxy::NoProxy);
        socket.connectToHost(QHostAddress(QString::fromLatin1(c.address)), m_server.port());
        // waitForConnected needs no event loop on the server's side, since the operating system
        // completes the handshake for a listening socket before accept is called. A refused
        // address normally returns false long before the ten seconds are over.
        EXPECT_EQ(socket.waitForConnected(10'000), c.reachable) << socket.errorString().toStdString();
    }
}

}  // namespace
}  // namespace tavix::fakes
