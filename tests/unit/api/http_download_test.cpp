/*
 * Runs HttpClient downloads against a fake HTTP server and checks what reaches the caller's sink
 * and how each transfer ends. A test sets up a route or a hook that answers, starts a request and
 * drives the returned task with waitFor: the sink gathers bytes on the way, and the task ends in a
 * response or a thrown RequestError. Sinks and route handlers hold references to locals of the
 * test, so those locals have to stay alive until the transfer is over.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "core/api/http_client.h"
#include "core/api/interceptor.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeHttpServer;
using fakes::FakeResponse;
using fakes::RecordedRequest;
using Kind = RequestError::Kind;

// The generator is asked for 32-bit words, hence the division: 2 MiB of bytes are 524288 words. A
// fixed seed repeats the same words in each run, and random content makes a lost, doubled or
// swapped piece show up when the arrays are compared.
QByteArray noise(qsizetype size, quint32 seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Everything a download handed to its sink.
struct Received {
    QByteArray bytes;
    int pieces = 0;
    qsizetype largestPiece = 0;

    // The returned function points back at this object, so a Received must neither move nor die
    // while its download can still deliver. Appending copies the bytes, so nothing here relies on
    // the view after the call returns.
    HttpClient::BodySink sink() {
        return [this](QByteArrayView piece) {
            bytes.append(piece.data(), piece.size());
            ++pieces;
            largestPiece = qMax(largestPiece, piece.size());
        };
    }
};

// Turns an expected exception into a value that a test can inspect. Another exception type passes
// through to the test framework. If the task succeeds, the test is marked failed but goes on with
// a placeholder error; that placeholder has Kind::Other, so a matching kind alone proves nothing
// without the recorded failure.
template <typename T>
RequestError failureOf(QCoro::Task<T>&& task) {
    try {
        test::waitFor(std::move(task));
    } catch (const RequestError& error) {
        return error;
    }
    ADD_FAILURE() << "the download did not fail";
    return RequestError(Kind::Other, {}, std::nullopt, QString());
}

// Answers in the request hook with a ready 200 response, so a download can be tested without the
// server taking part.
class ResolvingInterceptor : public Interceptor {
public:
    explicit ResolvingInterceptor(QByteArray body) : m_body(std::move(body)) {}
    QCoro::Task<HookResult> onRequest(HttpRequest& request) override {
        HttpResponse response;
        response.status = 200;
        response.body = m_body;
        response.request = request;
        co_return HookResult::resolve(response);
    }

private:
    QByteArray m_body;
};

// The framework builds a new fixture for each test, so routes and recorded requests do not carry
// over. A server that cannot start is a fatal failure in SetUp, which keeps the test body from
// running.
class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // Each call builds a separate client on the fixture's clock. Used inline, as in
    // waitFor(client()->download(...)), the temporary pointer lives until the whole expression
    // ends and so covers the transfer. A test that stores the task in a variable must hold the
    // client in one too.
    std::shared_ptr<HttpClient> client(std::vector<std::shared_ptr<Interceptor>> chain = {}) {
        HttpClientOptions options;
        options.clock = clock;
        return std::make_shared<HttpClient>(options, std::move(chain));
    }
    QString address(const QString& path) const { return server.url(path).toString(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    FakeHttpServer server;
};

TEST_F(HttpDownloadTest, LargeBodiesArriveInBoundedPiecesAndAreNotKept) {
    const QByteArray body = noise(6 * 1024 * 1024 + 123, 7);
    struct Case {
        const char* name;
        bool chunked;
    };
    // The two rounds differ in how the end of the body is known: from an announced length, or from
    // the closing chunk.
    for (const Case c : {Case{"with a length", false}, Case{"chunked", true}}) {
        SCOPED_TRACE(c.name);
        // The case is captured by value because the route stays registered after the loop variable
        // is gone; the body outlives both rounds and can be a reference.
        server.route("GET", QStringLiteral("/big"), [&body, c](const RecordedRequest&) {
            FakeResponse response = FakeResponse::bytes(body, "application/octet-stream");
            if (c.chunked)
                response.withHeader("Transfer-Encoding", "chunked");
            return response;
        });
        Received received;
        const HttpResponse response =
            test::waitFor(client()->download(address(QStringLiteral("/big")), received.sink()));
        EXPECT_EQ(response.status, 200);
        // The bytes went to the sink, so the response body is empty, and the flag in extra marks
        // that this emptiness comes from streaming.
        EXPECT_TRUE(response.body.isEmpty());
        EXPECT_TRUE(response.extra.value(QLatin1String(HttpClient::kBodyStreamed)).toBool());
        EXPECT_EQ(received.bytes.size(), body.size());
        EXPECT_TRUE(received.bytes == body);
        // More than one piece, none above the bound: together these rule out that the body was
        // collected first and handed over whole.
        EXPECT_GT(received.pieces, 1);
        EXPECT_LE(received.largestPiece, HttpClient::kStreamPieceBytes);
    }
}

TEST_F(HttpDownloadTest, ABodyOverTheLimitEndsTheTransferWithAClearError) {
    const QByteArray body = noise(2 * 1024 * 1024, 11);
    server.route("GET", QStringLiteral("/big"), [&body](const RecordedRequest&) {
        // A chunked answer announces no total, so the excess has to be found by counting bytes as
        // they come in.
        return FakeResponse::bytes(body, "application/gzip").withHeader("Transfer-Encoding", "chunked");
    });
    struct Case {
        qint64 limit;
        bool fails;
    };
    // The body is 2097152 bytes. A limit of 2097151 fails by a single byte, 262144 fails early in
    // the transfer, and 2097152 succeeds, so the limit itself is still allowed.
    for (const Case c : {Case{body.size() - 1, true}, Case{256 * 1024, true}, Case{body.size(), false}}) {
        SCOPED_TRACE(c.limit);
        Received received;
        // The client outlives its transfer.
        const auto http = client();
        auto task = http->download(address(QStringLiteral("/big?user=a&password=secret")), received.sink(),
                                   {}, c.limit);
        if (!c.fails) {
            test::waitFor(std::move(task));
            EXPECT_TRUE(received.bytes == body);
            continue;
        }
        const RequestError error = failureOf(std::move(task));
        EXPECT_EQ(error.kind(), Kind::Other);
        EXPECT_TRUE(error.message().contains(QStringLiteral("exceeds the limit of %1 bytes").arg(c.limit)))
            << error.message().toStdString();
        // The requested address has password=secret in its query, and that value must not leak
        // into the error text.
        EXPECT_FALSE(error.message().contains(QLatin1String("secret")));
        // Nothing past the limit reached the sink.
        EXPECT_LE(received.bytes.size(), c.limit);
    }
}

TEST_F(HttpDownloadTest, APacedReaderHoldsTheTransferBackUntilItResumes) {
    const QByteArray body = noise(6 * 1024 * 1024, 13);
    server.route("GET", QStringLiteral("/big"), [&body](const RecordedRequest&) {
        return FakeResponse::bytes(body, "audio/x-mpegurl").withHeader("X-Served-By", "fake");
    });
    // Atomic because a second thread sets it again further down, while the pacing callback reads
    // it.
    std::atomic<bool> accepting{true};
    QByteArray received;
    QList<QByteArray> heads;
    // Starts at -1 so that a head callback that was not called differs from one that ran before
    // the first byte, which leaves 0.
    qsizetype receivedAtFirstHead = -1;
    HttpClient::DownloadReader reader;
    reader.onHead = [&](const HttpResponse& head) {
        heads << head.header("x-served-by");
        receivedAtFirstHead = received.size();
        EXPECT_EQ(head.status, 200);
    };
    bool pausedOnce = false;
    reader.sink = [&](QByteArrayView piece) {
        received.append(piece.data(), piece.size());
        // The pause comes once 524288 bytes are in. Without pausedOnce the next piece after
        // resuming would still be above that mark and pause again, with nobody left to resume.
        if (!pausedOnce && received.size() >= 512 * 1024) {
            pausedOnce = true;
            accepting = false;
        }
    };
    reader.pacing = std::make_shared<DownloadPacing>([&accepting] { return accepting.load(); });
    const auto http = client();
    auto task = http->download(HttpRequest::make("GET", address(QStringLiteral("/big")), {}), reader);

    // Waiting this way keeps the event loop turning, so the transfer can reach the pause; after 10
    // seconds the test gives up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !accepting; }, 10000));
    const qsizetype held = received.size();
    // The event loop runs on for 300 ms, which gives a transfer that ignores the pause time to
    // deliver more and be caught.
    QTest::qWait(300);
    // Held back: not a byte more while the reader is behind.
    EXPECT_EQ(received.size(), held);
    EXPECT_LT(held, body.size());

    // Resumed from the reader's own thread.
    std::thread([&] {
        // The flag has to be set before resume(). In the other order the pacing callback could
        // still answer false, and the transfer would stay held.
        accepting = true;
        reader.pacing->resume();
    }).join();
    const HttpResponse response = test::waitFor(std::move(task));
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(received == body);
    // The list gets one entry per head callback, so equality with a single "fake" also proves that
    // the head was reported exactly once.
    EXPECT_EQ(heads, QList<QByteArray>{"fake"});
    EXPECT_EQ(receivedAtFirstHead, 0);
}

TEST_F(HttpDownloadTest, CancellingFromTheSinkStopsTheDownload) {
    const QByteArray body = noise(8 * 1024 * 1024, 13);
    server.route("GET", QStringLiteral("/big"), [&body](const RecordedRequest&) {
        return FakeResponse::bytes(body, "application/octet-stream")
            .withHeader("Transfer-Encoding", "chunked");
    });
    CancelToken token;
    RequestOptions options;
    options.cancel = token;
    int piecesAfterCancel = 0;
    qint64 received = 0;
    HttpClient::BodySink sink = [&](QByteArrayView piece) {
        // The check stands before the cancel: the first piece finds the token untouched and
        // cancels it, so a count above zero would mean that another piece followed.
        if (token.isCancelled())
            ++piecesAfterCancel;
        received += piece.size();
        token.cancel();
    };
    const RequestError error = failureOf(client()->download(address(QStringLiteral("/big")), sink, options));
    EXPECT_EQ(error.kind(), Kind::Cancelled);
    EXPECT_EQ(piecesAfterCancel, 0);
    EXPECT_LT(received, body.size());
}

// The text of the sink's exception becomes the message of the RequestError, and the sink is not
// called again after it has thrown.
TEST_F(HttpDownloadTest, AFailingSinkEndsTheTransferWithItsText) {
    server.route("GET", QStringLiteral("/big"), [](const RecordedRequest&) {
        return FakeResponse::bytes(noise(1024 * 1024, 3), "application/octet-stream");
    });
    int calls = 0;
    HttpClient::BodySink sink = [&calls](QByteArrayView) {
        ++calls;
        throw std::runtime_error("disk full");
    };
    const RequestError error = failureOf(client()->download(address(QStringLiteral("/big")), sink));
    EXPECT_EQ(error.kind(), Kind::Other);
    EXPECT_EQ(error.message(), QStringLiteral("disk full"));
    EXPECT_EQ(calls, 1);
}

// The decoded 404 body travels inside the error. Keeping it from the sink means that a caller
// saving a file does not store the server's error text as content.
TEST_F(HttpDownloadTest, FailureStatusesKeepTheirBodyForTheErrorAndNeverReachTheSink) {
    server.route("GET", QStringLiteral("/missing"), [](const RecordedRequest&) {
        return FakeResponse::json(QJsonObject{{"error", "no such guide"}}, 404);
    });
    Received received;
    const RequestError error =
        failureOf(client()->download(address(QStringLiteral("/missing")), received.sink()));
    EXPECT_EQ(error.kind(), Kind::BadResponse);
    ASSERT_TRUE(error.response());
    EXPECT_EQ(error.response()->status, 404);
    EXPECT_EQ(error.response()->json.toObject().value("error").toString(), "no such guide");
    EXPECT_EQ(received.pieces, 0);
}

TEST_F(HttpDownloadTest, AnAnswerResolvedByAHookStillGoesToTheSink) {
    // Two full pieces and 5 bytes over make three pieces, which shows that a hook's answer is
    // split by the same bound as one from the network.
    const QByteArray body = noise(HttpClient::kStreamPieceBytes * 2 + 5, 17);
    Received received;
    const HttpResponse response =
        test::waitFor(client({std::make_shared<ResolvingInterceptor>(body)})
                          ->download(address(QStringLiteral("/x")), received.sink()));
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_TRUE(received.bytes == body);
    EXPECT_EQ(received.pieces, 3);
    EXPECT_TRUE(server.requests().isEmpty());

    // The same limit holds for it.
    Received limited;
    // A limit of 10 is far below the body size, and the download fails before the first piece is
    // handed over.
    const RequestError error =
        failureOf(client({std::make_shared<ResolvingInterceptor>(body)})
                      ->download(address(QStringLiteral("/x")), limited.sink(), {}, 10));
    EXPECT_EQ(error.kind(), Kind::Other);
    EXPECT_EQ(limited.pieces, 0);
}

TEST_F(HttpDownloadTest, RawJsonBodiesAreLeftUndecoded) {
    const QJsonArray list{QJsonObject{{"stream_id", 1}}, QJsonObject{{"stream_id", 2}}};
    server.route("GET", QStringLiteral("/list"),
                 [&list](const RecordedRequest&) { return FakeResponse::json(list); });
    RequestOptions raw;
    raw.extra.insert(QLatin1String(HttpClient::kRawJsonBody), true);
    const HttpResponse kept = test::waitFor(client()->get(address(QStringLiteral("/list")), raw));
    // The response is still recognised as JSON; the option skips the decoding alone, and the body
    // keeps the original text for the caller to parse.
    EXPECT_TRUE(kept.isJson);
    // Nothing decoded: the value stays as a new response has it.
    EXPECT_EQ(kept.json, HttpResponse().json);
    EXPECT_EQ(QJsonDocument::fromJson(kept.body).array(), list);

    const HttpResponse decoded = test::waitFor(client()->get(address(QStringLiteral("/list"))));
    EXPECT_EQ(decoded.json.toArray(), list);

    // A failure is still decoded, so that it carries the server's text.
    server.route("GET", QStringLiteral("/denied"), [](const RecordedRequest&) {
        return FakeResponse::json(QJsonObject{{"error", "denied"}}, 403);
    });
    // The same raw options are passed on purpose: the decoded error text shows that they have no
    // effect on a 403.
    const RequestError error = failureOf(client()->get(address(QStringLiteral("/denied")), raw));
    ASSERT_TRUE(error.response());
    EXPECT_EQ(error.response()->json.toObject().value("error").toString(), "denied");
}

}  // namespace
}  // namespace tavix
