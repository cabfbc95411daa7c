#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QThread>
#include <memory>
#include <thread>

#include "backend_harness.h"
#include "core/api/api_timeouts.h"
#include "core/api/interceptors/telemetry_interceptor.h"
#include "core/api/interceptors/timeout_interceptor.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/http/hostile_http_server.h"
#include "fakes/time/manual_clock.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using fakes::BackendRequest;
using fakes::FakeBackend;
using fakes::FakeResponse;
using fakes::InjectedFailure;
using test::BackendHarness;
using Kind = RequestError::Kind;

// Runs `task` to its end and returns the failure it threw.
template <typename T>
RequestError failureOf(QCoro::Task<T>& task) {
    try {
        test::waitFor(task);
    } catch (const RequestError& error) {
        return error;
    }
    ADD_FAILURE() << "the request did not fail";
    return RequestError(Kind::Other, {}, std::nullopt, QString());
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.backend->route(
            "GET", QStringLiteral("/echo"),
            [](const BackendRequest&) {
                return FakeResponse::json(QJsonObject{{"ok", true}});
            },
            FakeBackend::Access::Public);
        h.backend->route(
            "GET", QStringLiteral("/slow"), [](const BackendRequest&) { return FakeResponse::hanging(); },
            FakeBackend::Access::Public);
    }

    BackendHarness h;
};

TEST_F(HttpClientTest, BearerGoesOnlyToBackendPathsOutsideSignIn) {
    const auto issued = h.signIn();
    const QByteArray bearer = "Bearer " + issued.accessToken.toUtf8();
    struct Case {
        QByteArray method;
        QString path;
        bool carriesToken;
    };
    const QList<Case> cases = {
        {"GET", QStringLiteral("/profiles"), true},
        {"POST", QStringLiteral("/auth/login"), false},
        {"POST", QStringLiteral("/auth/register"), false},
        {"POST", QStringLiteral("/auth/device/code"), false},
        {"POST", QStringLiteral("/auth/device/confirm/AB12CD"), true},
        {"POST", QStringLiteral("/auth/logout-all"), true},
        {"GET", QStringLiteral("/profiles"), true},
    };
    for (const auto& c : cases) {
        auto task = h.client->send(HttpRequest::make(c.method, c.path));
        try {
            test::waitFor(task);
        } catch (const RequestError&) {
            // Some of these answer 4xx; only the headers matter here.
        }
        const auto sent = h.backend->requests(c.path).last();
        EXPECT_EQ(sent.header("Authorization"), c.carriesToken ? bearer : QByteArray())
            << c.path.toStdString();
        EXPECT_EQ(sent.header("Accept-Language"), "fr") << c.path.toStdString();
        EXPECT_EQ(sent.header("X-App-Version"), "2.4.1+57") << c.path.toStdString();
    }
}

TEST_F(HttpClientTest, AbsoluteAddressesNeverCarryTheTokenAndAre401WithoutRefresh) {
    h.signIn();
    h.backend->server().route("GET", QStringLiteral("/list.m3u"), [](const fakes::RecordedRequest&) {
        return FakeResponse::text(QStringLiteral("denied"), 401);
    });
    RequestOptions options;
    options.headers = {{"Authorization", "Bearer smuggled"}};
    auto task = h.client->get(h.backend->server().url(QStringLiteral("/list.m3u")).toString(), options);
    const auto error = failureOf(task);
    EXPECT_EQ(error.status(), 401);
    const auto sent = h.backend->server().requests(QStringLiteral("/list.m3u")).last();
    EXPECT_FALSE(sent.hasHeader("Authorization"));
    EXPECT_EQ(sent.header("Accept-Language"), "fr");
    EXPECT_EQ(sent.header("X-App-Version"), "2.4.1+57");
    EXPECT_EQ(h.backend->refreshCount(), 0);
}

TEST_F(HttpClientTest, RelativePathsCannotLeaveTheBackendHost) {
    const QString base = backendApiBase(h.backend->origin());
    EXPECT_EQ(h.client->urlFor(HttpRequest::make("GET", QStringLiteral("//evil.example/x"))).host(),
              QStringLiteral("127.0.0.1"));
    EXPECT_EQ(h.client->urlFor(HttpRequest::make("GET", QStringLiteral("/profiles"))).toString(),
              base + QStringLiteral("/profiles"));
}

TEST_F(HttpClientTest, BodiesAreDecodedByContentType) {
    QJsonArray big;
    for (int i = 0; big.size() < 6000; ++i)
        big.append(QJsonObject{{"id", i}, {"name", QStringLiteral("channel number %1").arg(i)}});
    ASSERT_GE(QJsonDocument(big).toJson(QJsonDocument::Compact).size(), HttpClient::kBackgroundJsonThreshold);
    struct Case {
        QString path;
        FakeResponse answer;
        bool isJson;
    };
    const QList<Case> cases = {
        {QStringLiteral("/a"), FakeResponse::json(QJsonObject{{"x", 1}}), true},
        {QStringLiteral("/b"), FakeResponse::bytes(R"({"x":1})", "application/problem+json; charset=utf-8"),
         true},
        {QStringLiteral("/c"), FakeResponse::bytes(R"({"x":1})", "text/json"), true},
        {QStringLiteral("/d"), FakeResponse::bytes("#EXTM3U\n", "audio/x-mpegurl"), false},
        {QStringLiteral("/e"), FakeResponse::json(big), true},
    };
    for (const auto& c : cases) {
        h.backend->route(
            "GET", c.path, [answer = c.answer](const BackendRequest&) { return answer; },
            FakeBackend::Access::Public);
        auto task = h.client->get(c.path);
        const auto response = test::waitFor(task);
        EXPECT_EQ(response.isJson, c.isJson) << c.path.toStdString();
        if (c.path == QLatin1String("/e"))
            EXPECT_EQ(response.json.toArray(), big);
        else if (c.isJson)
            EXPECT_EQ(response.json.toObject().value("x").toInt(), 1) << c.path.toStdString();
        else
            EXPECT_EQ(response.text, QStringLiteral("#EXTM3U\n"));
    }
}

TEST_F(HttpClientTest, FailuresCarryTheirKind) {
    struct Case {
        QString name;
        InjectedFailure failure;
        Kind kind;
        std::optional<int> status;
    };
    const QList<Case> cases = {
        {QStringLiteral("404"), InjectedFailure::status(404), Kind::BadResponse, 404},
        {QStringLiteral("503"), InjectedFailure::status(503), Kind::BadResponse, 503},
        {QStringLiteral("malformed"), InjectedFailure::malformed(), Kind::Other, 200},
        {QStringLiteral("dropped"), InjectedFailure::dropped(), Kind::ConnectionError, std::nullopt},
    };
    for (const auto& c : cases) {
        h.backend->clearFailures();
        h.backend->injectFailure("GET", QStringLiteral("/echo"), c.failure);
        auto task = h.client->get(QStringLiteral("/echo"));
        const auto error = failureOf(task);
        EXPECT_EQ(error.kind(), c.kind) << c.name.toStdString();
        EXPECT_EQ(error.status(), c.status) << c.name.toStdString();
    }
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionError) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const auto port = closed.serverPort();
    closed.close();
    auto task = h.client->get(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
    EXPECT_EQ(failureOf(task).kind(), Kind::ConnectionError);
}

TEST_F(HttpClientTest, ErrorTextsHoldNoCredentialsOfTheAddress) {
    h.backend->server().route("GET", QStringLiteral("/live/someone/hunter2/1.ts"),
                              [](const fakes::RecordedRequest&) { return FakeResponse::dropped(); });
    const QString address =
        QStringLiteral(
            "http://someone:s3cret-pass@127.0.0.1:%1/live/someone/hunter2/1.ts?password=hunter2&token=abc")
            .arg(h.backend->server().port());
    auto task = h.client->get(address);
    const auto error = failureOf(task);
    for (const QString& text : {error.message(), error.toString(), QString::fromUtf8(error.what())}) {
        EXPECT_FALSE(text.contains(QStringLiteral("s3cret-pass"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("hunter2"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("token=abc"))) << text.toStdString();
    }
}

TEST_F(HttpClientTest, CancellingAbortsTheTransfer) {
    CancelToken token;
    RequestOptions options;
    options.cancel = token;
    auto task = h.client->get(QStringLiteral("/slow"), options);
    ASSERT_TRUE(
        BackendHarness::waitUntil([&] { return h.backend->requests(QStringLiteral("/slow")).size() == 1; }));
    token.cancel();
    EXPECT_EQ(failureOf(task).kind(), Kind::Cancelled);

    // A token cancelled beforehand sends nothing.
    auto second = h.client->get(QStringLiteral("/echo"), options);
    EXPECT_EQ(failureOf(second).kind(), Kind::Cancelled);
    EXPECT_TRUE(h.backend->requests(QStringLiteral("/echo")).isEmpty());
}

TEST_F(HttpClientTest, ConnectTimeoutWhenNoConnectionIsMadeInTime) {
    auto task = h.client->get(QStringLiteral("/slow"));
    // Virtual time runs out before the event loop could connect.
    h.clock->advance(10s);
    const auto error = failureOf(task);
    EXPECT_EQ(error.kind(), Kind::ConnectionTimeout);
    EXPECT_FALSE(error.response());
}

TEST_F(HttpClientTest, ReceiveTimeoutWhenTheAnswerDoesNotCome) {
    RequestOptions options;
    options.receiveTimeout = 45s;
    auto task = h.client->get(QStringLiteral("/slow"), options);
    // Sent and waiting: the only timer left is the receive timer.
    ASSERT_TRUE(BackendHarness::waitUntil([&] { return h.clock->nextDueIn() == 45s; }));
    h.clock->advance(44s);
    EXPECT_FALSE(task.isReady());
    h.clock->advance(1s);
    EXPECT_EQ(failureOf(task).kind(), Kind::ReceiveTimeout);
}

TEST_F(HttpClientTest, SendTimeoutWhenTheBodyStopsMoving) {
    h.backend->route(
        "POST", QStringLiteral("/upload"), [](const BackendRequest&) { return FakeResponse::empty(204); },
        FakeBackend::Access::Public);
    auto request = HttpRequest::make("POST", QStringLiteral("/upload"));
    request.body = QByteArray(8 * 1024 * 1024, 'x');
    request.sendTimeout = 20s;
    request.receiveTimeout = 40s;
    bool stalled = false;
    // Virtual time runs out while the first part of the body is on its way.
    request.onSendProgress = [&](qint64 sent, qint64 total) {
        if (!stalled && sent > 0 && sent < total) {
            stalled = true;
            h.clock->advance(20s);
        }
    };
    auto task = h.client->send(request);
    EXPECT_EQ(failureOf(task).kind(), Kind::SendTimeout);
    EXPECT_TRUE(stalled);
}

TEST_F(HttpClientTest, WholeBodySentMeansTheReceiveTimerRuns) {
    h.backend->route(
        "POST", QStringLiteral("/upload"), [](const BackendRequest&) { return FakeResponse::hanging(); },
        FakeBackend::Access::Public);
    auto request = HttpRequest::make("POST", QStringLiteral("/upload"));
    request.body = QByteArray(256 * 1024, 'x');
    request.sendTimeout = 20s;
    request.receiveTimeout = 40s;
    auto task = h.client->send(request);
    ASSERT_TRUE(
        BackendHarness::waitUntil([&] { return !h.backend->requests(QStringLiteral("/upload")).isEmpty(); }));
    ASSERT_TRUE(BackendHarness::waitUntil([&] { return h.clock->nextDueIn() == 40s; }));
    h.clock->advance(40s);
    EXPECT_EQ(failureOf(task).kind(), Kind::ReceiveTimeout);
}

TEST(TimeoutInterceptorTest, LongRunningRequestsGetLongTimeoutsUnlessTheyChoseOthers) {
    struct Case {
        std::optional<std::chrono::milliseconds> given;
        std::chrono::milliseconds expected;
    };
    const QList<Case> cases = {{std::nullopt, 600s}, {30s, 600s}, {45s, 45s}};
    for (const auto& c : cases) {
        auto request =
            HttpRequest::make("POST", QStringLiteral("/profiles/x/trakt/sync"), ApiTimeouts::longRunning());
        request.receiveTimeout = c.given;
        request.sendTimeout = c.given;
        TimeoutInterceptor interceptor;
        auto task = interceptor.onRequest(request);
        test::waitFor(task);
        EXPECT_EQ(request.receiveTimeout, c.expected);
        EXPECT_EQ(request.sendTimeout, c.expected);
    }
    auto ordinary = HttpRequest::make("GET", QStringLiteral("/profiles"));
    TimeoutInterceptor interceptor;
    auto task = interceptor.onRequest(ordinary);
    test::waitFor(task);
    EXPECT_FALSE(ordinary.receiveTimeout);
}

TEST(AcceptLanguageTest, BareLanguageCodeWithPreferredValues) {
    EXPECT_EQ(AcceptLanguageInterceptor::languageCode(QLocale(QStringLiteral("fr_CA"))),
              QStringLiteral("fr"));
    EXPECT_EQ(AcceptLanguageInterceptor::languageCode(QLocale(QStringLiteral("iw"))), QStringLiteral("he"));
    EXPECT_EQ(AcceptLanguageInterceptor::languageCode(QLocale::c()), QString());
}

TEST(AppVersionTest, VersionPlusTrimmedBuildNumber) {
    EXPECT_EQ(AppVersion::format({QStringLiteral("2.4.1"), QStringLiteral(" 57 ")}),
              QStringLiteral("2.4.1+57"));
    EXPECT_EQ(AppVersion::format({QStringLiteral("2.4.1"), QStringLiteral("  ")}), QStringLiteral("2.4.1"));
    int loads = 0;
    AppVersion unreadable([&]() -> std::optional<AppVersion::PackageVersion> {
        ++loads;
        return std::nullopt;
    });
    EXPECT_EQ(unreadable.text(), QString());
    EXPECT_EQ(unreadable.text(), QString());
    EXPECT_EQ(loads, 1);
}

// Records the hooks it sees; can answer from a pretend store.
class RecordingInterceptor : public Interceptor {
public:
    RecordingInterceptor(QString name, QStringList& log) : m_name(std::move(name)), m_log(log) {}
    std::optional<HttpResponse> answerOnRequest;
    std::optional<HttpResponse> answerOnError;

    QCoro::Task<HookResult> onRequest(HttpRequest&) override {
        m_log << m_name + QStringLiteral(":request");
        co_return answerOnRequest ? HookResult::resolve(*answerOnRequest) : HookResult::next();
    }
    QCoro::Task<HookResult> onResponse(HttpResponse&) override {
        m_log << m_name + QStringLiteral(":response");
        co_return HookResult::next();
    }
    QCoro::Task<HookResult> onError(RequestError&, HttpClient&) override {
        m_log << m_name + QStringLiteral(":error");
        co_return answerOnError ? HookResult::resolve(*answerOnError) : HookResult::next();
    }

private:
    QString m_name;
    QStringList& m_log;
};

TEST_F(HttpClientTest, ChainRunsInOrderAndResolvingStopsTheRest) {
    QStringList log;
    auto first = std::make_shared<RecordingInterceptor>(QStringLiteral("1"), log);
    auto second = std::make_shared<RecordingInterceptor>(QStringLiteral("2"), log);
    auto third = std::make_shared<RecordingInterceptor>(QStringLiteral("3"), log);
    HttpClientOptions options;
    options.baseUrl = h.backend->apiBaseUrl();
    options.clock = h.clock;
    HttpClient client(options, {first, second, third});

    HttpResponse stored;
    stored.status = 200;
    second->answerOnRequest = stored;
    auto fromStore = client.get(QStringLiteral("/echo"));
    test::waitFor(fromStore);
    EXPECT_EQ(log, (QStringList{"1:request", "2:request", "1:response", "2:response", "3:response"}));
    EXPECT_TRUE(h.backend->requests(QStringLiteral("/echo")).isEmpty());

    log.clear();
    second->answerOnRequest.reset();
    second->answerOnError = stored;
    h.backend->injectFailure("GET", QStringLiteral("/echo"), InjectedFailure::status(500));
    auto recovered = client.get(QStringLiteral("/echo"));
    EXPECT_EQ(test::waitFor(recovered).status, 200);
    EXPECT_EQ(log, (QStringList{"1:request", "2:request", "3:request", "1:error", "2:error"}));
}

TEST_F(HttpClientTest, ProgressIsReported) {
    qint64 received = 0;
    RequestOptions options;
    options.onReceiveProgress = [&](qint64 done, qint64) { received = done; };
    auto task = h.client->get(QStringLiteral("/echo"), options);
    const auto response = test::waitFor(task);
    EXPECT_EQ(received, response.body.size());
}

TEST_F(HttpClientTest, TelemetryLogsFailuresWithoutSecrets) {
    h.backend->injectFailure("GET", QStringLiteral("/echo"), InjectedFailure::status(500));
    auto task = h.client->get(QStringLiteral("/echo?password=hunter2"));
    failureOf(task);
    const auto entries = h.logger.entries();
    ASSERT_FALSE(entries.isEmpty());
    const auto& last = entries.last();
    EXPECT_EQ(last.tag(), QStringLiteral("http"));
    EXPECT_EQ(last.message(), QStringLiteral("GET /echo → 500"));
    ASSERT_TRUE(last.data());
    EXPECT_EQ(last.data()->value(QStringLiteral("type")).toString(), QStringLiteral("badResponse"));
}

TEST_F(HttpClientTest, TelemetryKeepsProviderAccountsOutOfLogsAndBreadcrumbs) {
    fakes::FakeHttpServer provider;  // answers 404 to everything
    ASSERT_TRUE(provider.start());
    QStringList breadcrumbs;
    const auto sink = [&](const QString& category, const QString& message, const QVariantMap& data) {
        breadcrumbs << category + QLatin1Char(' ') + message + QLatin1Char(' ') +
                           QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson());
    };
    HttpClientOptions options;
    options.clock = h.clock;
    options.followRedirects = true;
    HttpClient client(options, {std::make_shared<TelemetryInterceptor>(h.clock, h.logger, sink)});
    const QString host = QStringLiteral("127.0.0.1:%1").arg(provider.port());
    const QStringList addresses = {
        QStringLiteral("http://bobby:s3cr3t@%1/list.m3u").arg(host),
        QStringLiteral("http://%1/bobby/s3cr3t/12345.ts").arg(host),
        QStringLiteral("http://%1/playlist/bobby/s3cr3t/m3u_plus?output=ts").arg(host),
        QStringLiteral("http://%1/get.php?user=bobby&pass=s3cr3t").arg(host),
    };
    for (const QString& address : addresses) {
        auto task = client.get(address);
        failureOf(task);
    }
    ASSERT_EQ(provider.requests().size(), addresses.size());
    QStringList lines = breadcrumbs;
    for (const LogEntry& entry : h.logger.entries())
        lines << QString::fromUtf8(QJsonDocument(entry.toJson()).toJson());
    ASSERT_GE(lines.size(), addresses.size() * 2);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1String("s3cr3t"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1String("bobby"))) << line.toStdString();
    }
    EXPECT_TRUE(breadcrumbs.first().contains(QStringLiteral("GET http://%1/list.m3u").arg(host)))
        << breadcrumbs.first().toStdString();
}

}  // namespace
}  // namespace tavix

namespace tavix {
namespace {

// The client's own limits: a body that grows past its cap (endless, or
// announced too large) and a transfer that trickles past its deadline.
TEST(HttpClientLimits, BodySizeAndDeadlineEndTheTransferWithTheirLimitNamed) {
    auto clock = std::make_shared<ManualClock>();
    HttpClientOptions options;
    options.clock = clock;
    options.maxBodyBytes = 4096;
    options.totalTimeout = 3s;
    HttpClient client(options);

    fakes::HostileHttpServer endless(fakes::HostileHttpServer::Mode::Endless, QByteArray(1000, 'x'));
    fakes::HostileHttpServer trickle(fakes::HostileHttpServer::Mode::Trickle, "slow", "text/plain", 10ms);
    fakes::FakeHttpServer fixed;
    ASSERT_TRUE(endless.start() && trickle.start() && fixed.start());
    fixed.route("GET", "/big", [](const fakes::RecordedRequest&) {
        return FakeResponse::bytes(QByteArray(5000, 'y'), "text/plain");
    });
    fixed.route("GET", "/fits", [](const fakes::RecordedRequest&) {
        return FakeResponse::bytes(QByteArray(4096, 'z'), "text/plain");
    });

    for (const QString& address :
         {endless.url(QStringLiteral("/")), fixed.url(QStringLiteral("/big")).toString()}) {
        SCOPED_TRACE(address.toStdString());
        auto task = client.get(address);
        const RequestError error = failureOf(task);
        EXPECT_EQ(error.limit(), RequestError::Limit::BodySize);
        EXPECT_TRUE(error.message().contains(QLatin1String("exceeds the limit of 4096 bytes")))
            << error.message().toStdString();
    }
    EXPECT_TRUE(BackendHarness::waitUntil([&] { return endless.openConnections() == 0; }));
    // A request may set its own, larger limit; one that fits passes.
    RequestOptions larger;
    larger.maxBodyBytes = 8192;
    auto big = client.get(fixed.url(QStringLiteral("/big")).toString(), larger);
    EXPECT_EQ(test::waitFor(big).text.size(), 5000);
    auto fits = client.get(fixed.url(QStringLiteral("/fits")).toString());
    EXPECT_EQ(test::waitFor(fits).text.size(), 4096);

    auto slow = client.get(trickle.url(QStringLiteral("/")));
    ASSERT_TRUE(BackendHarness::waitUntil([&] { return trickle.bytesSent() >= 3; }));
    clock->advance(2s);
    EXPECT_FALSE(slow.isReady());
    clock->advance(1s);
    const RequestError late = failureOf(slow);
    EXPECT_EQ(late.kind(), Kind::ReceiveTimeout);
    EXPECT_EQ(late.limit(), RequestError::Limit::Deadline);
    EXPECT_TRUE(late.message().contains(QLatin1String("overall limit of 3000 ms")))
        << late.message().toStdString();
}

// An endless answer to a client whose thread is busy elsewhere: Qt's network
// thread must wait for the client rather than read on into memory, so no more
// than a few pieces past the limit ever leave the server. The server runs on
// its own thread, so that it goes on sending while this one is held.
TEST(HttpClientLimits, ABusyClientHoldsBackAnEndlessAnswerAtItsLimit) {
    HttpClientOptions options;
    options.maxBodyBytes = 64 * 1024;
    HttpClient client(options);

    QThread serverThread;
    serverThread.start();
    QObject onServerThread;
    onServerThread.moveToThread(&serverThread);
    std::unique_ptr<fakes::HostileHttpServer> endless;
    QString address;
    const auto onServer = [&](auto work) {
        QMetaObject::invokeMethod(&onServerThread, work, Qt::BlockingQueuedConnection);
    };
    onServer([&] {
        endless = std::make_unique<fakes::HostileHttpServer>(fakes::HostileHttpServer::Mode::Endless,
                                                             QByteArray(64 * 1024, 'x'));
        if (endless->start())
            address = endless->url(QStringLiteral("/"));
    });
    ASSERT_FALSE(address.isEmpty());
    const auto sent = [&] {
        qint64 bytes = 0;
        onServer([&] { bytes = endless->bytesSent(); });
        return bytes;
    };

    auto task = client.get(address);
    ASSERT_TRUE(BackendHarness::waitUntil([&] { return sent() > 0; }));
    std::this_thread::sleep_for(500ms);
    const RequestError error = failureOf(task);
    EXPECT_EQ(error.limit(), RequestError::Limit::BodySize);
    const qint64 total = sent();
    onServer([&] { endless.reset(); });
    serverThread.quit();
    serverThread.wait();
    EXPECT_LT(total, 16 * 1024 * 1024) << "bytes the server sent";
}

}  // namespace
}  // namespace tavix
