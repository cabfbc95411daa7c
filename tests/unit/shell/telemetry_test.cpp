/*
 * Checks crash reporting from the filter and the address parser up to a client that posts to a
 * local FakeHttpServer. In the client tests start() takes the address and decides whether anything
 * is sent; setUser() and addBreadcrumb() collect scope, and capture() puts it into the event and
 * posts it. The server records what arrives, so the tests can search the raw body for secrets as
 * well as read single fields. A ManualClock gives the client and the fixture's logger their time.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "base/logging/app_logger.h"
#include "core/telemetry/crash_report_client.h"
#include "core/telemetry/crash_report_dsn.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/time/manual_clock.h"
#include "shell_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeHttpServer;
using fakes::FakeResponse;

// 32 hexadecimal digits, a form the parser accepts; the address test also shows that a key such as
// "short" is refused.
constexpr auto kKey = "0123456789abcdef0123456789abcdef";

// Builds the smallest event the filter can judge: its text sits at exception.values[0].value.
QJsonObject eventWithValue(const QString& value) {
    return QJsonObject{{QStringLiteral("exception"),
                        QJsonObject{{QStringLiteral("values"),
                                     QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("E")},
                                                            {QStringLiteral("value"), value}}}}}}};
}

// The phrases may stand anywhere in the text, but their case counts: "no profile selected" is
// sent. The layout error is dropped only when both of its parts are present, so "was not laid out"
// with RenderFlex is sent, and so is RenderFractionalTranslation without the layout text. An empty
// text matches nothing and is sent.
TEST(CrashReportFilter, DropsOnlyTheKnownHarmlessErrors) {
    const QList<QPair<QString, bool>> cases{
        {QStringLiteral("Bad state: No profile selected for this request"), false},
        {QStringLiteral("No profile available"), false},
        {QStringLiteral("Exception: Invalid SVG data at line 3"), false},
        {QStringLiteral("RenderBox was not laid out: RenderFractionalTranslation#1a2b"), false},
        {QStringLiteral("RenderBox was not laid out: RenderFlex#1a2b"), true},
        {QStringLiteral("RenderFractionalTranslation misbehaved"), true},
        {QStringLiteral("no profile selected"), true},
        {QStringLiteral("Connection refused"), true},
        {QString(), true},
    };
    for (const auto& [value, sent] : cases)
        EXPECT_EQ(CrashReportClient::shouldSend(eventWithValue(value)), sent) << value.toStdString();

    EXPECT_TRUE(CrashReportClient::shouldSend(QJsonObject{})) << "an event without exceptions is sent";
    // Only the first exception counts.
    QJsonObject two = eventWithValue(QStringLiteral("real failure"));
    // toObject() and toArray() return copies, so the longer list has to be put back level by
    // level, first into the exception and then into the event. Without the two inserts the event
    // would still hold one exception and the check would prove nothing.
    QJsonObject exception = two.value(QStringLiteral("exception")).toObject();
    QJsonArray values = exception.value(QStringLiteral("values")).toArray();
    values.append(QJsonObject{{QStringLiteral("value"), QStringLiteral("No profile selected")}});
    exception.insert(QStringLiteral("values"), values);
    two.insert(QStringLiteral("exception"), exception);
    EXPECT_TRUE(CrashReportClient::shouldSend(two));
}

TEST(CrashReportDsn, AcceptsOnlyAKeyedAddressWithAProjectNumber) {
    const auto dsn = CrashReportDsn::parse(QStringLiteral("https://%1@o1.ingest.example.com/4507").arg(kKey));
    ASSERT_TRUE(dsn);
    EXPECT_EQ(dsn->publicKey(), QString::fromLatin1(kKey));
    EXPECT_EQ(dsn->projectId(), QStringLiteral("4507"));
    // The project number moves from the end of the path to between /api/ and /store/, and the key
    // is left out.
    EXPECT_EQ(dsn->storeUrl().toString(), QStringLiteral("https://o1.ingest.example.com/api/4507/store/"));
    EXPECT_TRUE(dsn->storeUrl().userName().isEmpty()) << "the key never travels in the address";

    // A path in front of the project number is kept: /sentry/12/ becomes /sentry/api/12/store/.
    // The port is kept too, and the slash at the end makes no difference.
    const auto prefixed =
        CrashReportDsn::parse(QStringLiteral("http://%1@127.0.0.1:9000/sentry/12/").arg(kKey));
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->storeUrl().toString(), QStringLiteral("http://127.0.0.1:9000/sentry/api/12/store/"));

    // Apart from the first two, which are no addresses at all, each entry breaks one rule: no key,
    // a key that is too short, a scheme other than http or https, a project that is not a number,
    // and no host.
    for (const QString& bad :
         {QString(), QStringLiteral("not a url"), QStringLiteral("https://o1.ingest.example.com/4507"),
          QStringLiteral("https://short@o1.ingest.example.com/4507"),
          QStringLiteral("ftp://%1@host/1").arg(kKey), QStringLiteral("https://%1@host/project").arg(kKey),
          QStringLiteral("https://%1@/1").arg(kKey)})
        EXPECT_FALSE(CrashReportDsn::parse(bad)) << bad.toStdString();
}

struct ClientFixture : ::testing::Test {
    void SetUp() override {
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on without
        // a server.
        ASSERT_TRUE(server.start());
        server.route("POST", QStringLiteral("/api/42/store/"),
                     [](const fakes::RecordedRequest&) { return FakeResponse::json(QJsonObject{}); });
    }
    // Valid only after SetUp(), since the port is taken from the running server. The project
    // number 42 has to match the routed path /api/42/store/.
    QString dsn() const {
        return QStringLiteral("http://%1@127.0.0.1:%2/42").arg(QString::fromLatin1(kKey)).arg(server.port());
    }

    // The order of these members matters: the logger reads the clock and the client takes both, so
    // the client is built last and destroyed first.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The clock counts milliseconds; the factor 1000 gives the logger microseconds.
    AppLogger logger{[this] { return clock->nowMs() * 1000; }};
    FakeHttpServer server;
    CrashReportClient client{logger, clock};
};

TEST_F(ClientFixture, WithoutTheSettingErrorsStayInTheAppLog) {
    client.start(QString());
    EXPECT_FALSE(client.isSending());
    test::waitFor(client.capture(CapturedError{QStringLiteral("StateError"), QStringLiteral("boom"), {}}));
    // Gives a request that was wrongly started the chance to reach the server before the list is
    // checked.
    test::ShellHarness::settle();
    EXPECT_TRUE(server.requests().isEmpty());
    // Capturing without sending still leaves one entry at error level in the log.
    ASSERT_EQ(logger.length(), 1);
    EXPECT_EQ(logger.entries().first().level(), LogLevel::Error);
    EXPECT_TRUE(logger.entries().first().message().contains(QStringLiteral("boom")));

    // A well-formed web address is not enough: this one has neither a key nor a project number, so
    // sending stays off.
    client.start(QStringLiteral("https://example.com/not-a-dsn"));
    EXPECT_FALSE(client.isSending());
}

TEST_F(ClientFixture, SendsTheRedactedEventWithScopeAndHint) {
    client.start(dsn());
    ASSERT_TRUE(client.isSending());
    // User and breadcrumb are set before capture(), because the event takes the scope as it stands
    // at that moment.
    client.setUser(QStringLiteral("user-7"));
    client.addBreadcrumb(QStringLiteral("http"), QStringLiteral("GET /api/me"),
                         QVariantMap{{QStringLiteral("url"), QStringLiteral("http://h/x?password=hunter2")}});
    // Three secrets go in by different ways: a bearer token in the error text, a path segment of
    // this address and a password in the breadcrumb's data.
    const QString secretUrl = QStringLiteral("http://panel.example/live/alice/s3cret/1.ts");
    test::waitFor(client.capture(
        CapturedError{
            QStringLiteral("ApiError"), QStringLiteral("failed: Bearer abc.def.ghi at ") + secretUrl, {}},
        QStringLiteral("retry path")));

    const auto requests = server.requests(QStringLiteral("/api/42/store/"));
    ASSERT_EQ(requests.size(), 1);
    const QByteArray auth = requests.first().header("X-Sentry-Auth");
    EXPECT_TRUE(auth.contains(QByteArray("sentry_key=") + kKey));
    // The raw bytes are searched, so a secret would be found in whichever field it ended up.
    const QByteArray body = requests.first().body;
    for (const char* secret : {"abc.def.ghi", "s3cret", "hunter2"})
        EXPECT_FALSE(body.contains(secret)) << secret;

    const QJsonObject event = requests.first().json().object();
    EXPECT_EQ(event.value(QStringLiteral("environment")).toString(), QStringLiteral("production"));
    EXPECT_EQ(event.value(QStringLiteral("release")).toString(), QStringLiteral("3.4.0"));
    EXPECT_EQ(event.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
              QStringLiteral("user-7"));
    // The second argument of capture() travels as the note under "extra".
    EXPECT_EQ(event.value(QStringLiteral("extra")).toObject().value(QStringLiteral("note")).toString(),
              QStringLiteral("retry path"));
    const QJsonArray crumbs =
        event.value(QStringLiteral("breadcrumbs")).toObject().value(QStringLiteral("values")).toArray();
    ASSERT_EQ(crumbs.size(), 1);
    // The breadcrumb was added without a level, so info is the default.
    EXPECT_EQ(crumbs.first().toObject().value(QStringLiteral("level")).toString(), QStringLiteral("info"));
}

TEST_F(ClientFixture, DroppedEventsAreNotSentAndUsersCanBeRemoved) {
    client.start(dsn());
    test::waitFor(client.capture(
        CapturedError{QStringLiteral("StateError"), QStringLiteral("Bad state: No profile selected"), {}}));
    // The client is sending and capture() has finished, so the empty list comes from the filter
    // and not from a missing address.
    EXPECT_TRUE(server.requests().isEmpty());

    client.setUser(QStringLiteral("user-7"));
    client.setUser(std::nullopt);
    // buildEvent() gives the event without posting it, so the fields left out can be checked
    // directly.
    const QJsonObject event =
        client.buildEvent(CapturedError{QStringLiteral("E"), QStringLiteral("v"), {}}, {});
    EXPECT_FALSE(event.contains(QStringLiteral("user")));
    EXPECT_FALSE(event.contains(QStringLiteral("extra"))) << "no hint, no note";
}

TEST_F(ClientFixture, AFailedSendStaysInsideTheClient) {
    // Routes the path from SetUp() again, this time with a server error as the answer.
    server.route("POST", QStringLiteral("/api/42/store/"),
                 [](const fakes::RecordedRequest&) { return FakeResponse::empty(500); });
    client.start(dsn());
    EXPECT_NO_THROW(
        test::waitFor(client.capture(CapturedError{QStringLiteral("E"), QStringLiteral("v"), {}})));
    // One request means that the post was really tried, and that the failure did not lead to a
    // second attempt.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(CrashReportClientScope, KeepsTheNewestHundredBreadcrumbs) {
    auto clock = std::make_shared<ManualClock>();
    AppLogger logger;
    CrashReportClient client(logger, clock);
    // 105 entries are five more than the limit, so 0 to 4 fall out and 5 to 104 remain. The client
    // was not started: breadcrumbs are collected all the same.
    for (int i = 0; i < 105; ++i)
        client.addBreadcrumb(QStringLiteral("nav"), QString::number(i));
    const auto crumbs = client.breadcrumbs();
    ASSERT_EQ(crumbs.size(), CrashReportClient::kMaxBreadcrumbs);
    EXPECT_EQ(crumbs.first().value(QStringLiteral("message")).toString(), QStringLiteral("5"));
    EXPECT_EQ(crumbs.last().value(QStringLiteral("message")).toString(), QStringLiteral("104"));
}

TEST(CapturedError, TakesTypeAndTextFromTheException) {
    const CapturedError captured =
        CapturedError::fromException(std::make_exception_ptr(std::runtime_error("broken pipe")));
    EXPECT_EQ(captured.type, QStringLiteral("std::runtime_error"));
    EXPECT_EQ(captured.value, QStringLiteral("broken pipe"));
    // A thrown int is no std::exception and has no what(), so its type is given as "unknown".
    EXPECT_EQ(CapturedError::fromException(std::make_exception_ptr(42)).type, QStringLiteral("unknown"));
}

}  // namespace
}  // namespace tavix
