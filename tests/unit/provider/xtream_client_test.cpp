/*
 * Runs XtreamClient against a fake panel on a local server and checks the addresses it builds, its
 * sign-in and listing calls, and its catch-up probes. Each test makes its own Harness, so injected
 * replies and recorded requests do not leak between tests. Replies are queued on the panel first,
 * then a client task is awaited, then the request log shows what was really sent. Time is a manual
 * clock shared by the HTTP client and XtreamClient, so back-off passes only when a test advances
 * it.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/api/api_clients.h"
#include "core/api/interceptors/app_version.h"
#include "core/xtream/xtream_client.h"
#include "fakes/time/manual_clock.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "models/sync_failure.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeResponse;

// The two values hold characters that would break a path or query if sent raw: "/" adds a segment,
// "#" and "?" end the path, "&" splits a query, and "+" can be read as a space.
const QString kClientUser = QString::fromUtf8("al&ice #1/é");
const QString kClientPass = QString::fromUtf8("p+w d?=x");

struct Harness {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<AppVersion> version =
        std::make_shared<AppVersion>([] { return std::optional<AppVersion::PackageVersion>(); });
    fakes::FakeXtreamPanel panel{kClientUser, kClientPass};
    std::shared_ptr<HttpClient> http;

    // ASSERT macros return from the enclosing function and so cannot be used in a constructor; a
    // failed start is recorded and the test runs on.
    Harness() {
        EXPECT_TRUE(panel.start());
        http = makeProviderClient(clock, version);
    }
    // The host is passed on as given, so a test can hand in one with or without a trailing slash.
    XtreamClient client(const QString& host, const QString& user = kClientUser,
                        const QString& pass = kClientPass) {
        return XtreamClient(host, user, pass, http, clock);
    }
};

TEST(XtreamClientUrls, EncodingAndHost) {
    Harness h;
    XtreamClient c = h.client(QStringLiteral("http://panel:8080/"));
    EXPECT_EQ(
        c.timeshiftURL(QStringLiteral("42"), 30, 1700000000),
        QStringLiteral(
            "http://panel:8080/timeshift/al%26ice%20%231%2F%C3%A9/p%2Bw%20d%3F%3Dx/30/1700000000/42.ts"));
    // No zone is given, so this is local time. The query form writes it as a date stamp with the
    // colon encoded, while the path form above takes epoch seconds.
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 7));
    EXPECT_EQ(
        c.streamingTimeshiftURL(QStringLiteral("4 2"), 60, start),
        QStringLiteral("http://panel:8080/streaming/timeshift.php?username=al%26ice%20%231%2F%C3%A9&password="
                       "p%2Bw%20d%3F%3Dx&stream=4%202&start=2024-03-05%3A09-07&duration=60"));
    // Just one trailing slash is dropped, so two leave one.
    EXPECT_EQ(XtreamClient::normaliseHost(QStringLiteral("http://h//")), QStringLiteral("http://h/"));
    // A null and an empty QString compare equal, so either answer passes.
    EXPECT_EQ(XtreamClient::normaliseHost(QString()), QString());
    // These marks stay unescaped, the same set that JavaScript's encodeURIComponent leaves alone.
    EXPECT_EQ(XtreamClient::encodeComponent(QStringLiteral("a-_.!~*'()z")), QStringLiteral("a-_.!~*'()z"));
}

TEST(XtreamClientAuth, SignInOutcomes) {
    Harness h;
    // Credentials with "&", "#", "/" and non-ASCII reach the panel intact.
    const QJsonObject reply = test::waitFor(h.client(h.panel.host() + "/").authenticate());
    EXPECT_TRUE(reply.contains("user_info"));
    const XtreamAccountInfo info = test::waitFor(h.client(h.panel.host()).getAccountInfo());
    EXPECT_TRUE(info.isActive());
    EXPECT_EQ(info.maxConnections(), 2);

    struct Case {
        FakeResponse response;
        const char* message;
        std::optional<int> status;
    };
    // The status is set only when the HTTP code itself is the error; a reply refused for its body
    // has none. The "auth" flag comes as text in one row and as a number in another, and both must
    // be understood.
    const Case cases[] = {
        {FakeResponse::json(QJsonArray{1}), "Unexpected response from provider.", std::nullopt},
        {FakeResponse::json(QJsonObject{{"user_info", QJsonObject{{"auth", "0"}}}}),
         "Authentication failed. Check your username and password.", std::nullopt},
        {FakeResponse::json(QJsonObject{{"user_info", QJsonObject{{"auth", 1}, {"status", "Expired"}}}}),
         "Account is expired on the provider.", std::nullopt},
        {FakeResponse::text("<html>Bad gateway</html>", 502), "Provider returned an unexpected HTTP status.",
         502},
        {FakeResponse::empty(403), "Provider returned an unexpected HTTP status.", 403},
    };
    for (const Case& c : cases) {
        // Sign-in sends no action, so its replies are injected under the empty name.
        h.panel.injectAction(QString(), {c.response});
        // Cleared per case so that the count of 1 below belongs to this sign-in alone.
        h.panel.server().clearRequests();
        try {
            test::waitFor(h.client(h.panel.host()).authenticate());
            ADD_FAILURE() << c.message;
        } catch (const SyncFailure& f) {
            EXPECT_EQ(f.kind(), QStringLiteral("provider"));
            EXPECT_EQ(f.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(f.status(), c.status);
        }
        EXPECT_EQ(h.panel.server().requests().size(), 1);  // sign-in is tried once, even on 5xx
    }

    // Missing fields are no refusal: without "user_info", or without "auth" inside it, the reply
    // is handed back as it came.
    h.panel.injectAction(QString(), {FakeResponse::json(QJsonObject{{"server_info", QJsonObject{}}})});
    EXPECT_FALSE(test::waitFor(h.client(h.panel.host()).authenticate()).contains("user_info"));
    h.panel.injectAction(QString(),
                         {FakeResponse::json(QJsonObject{{"user_info", QJsonObject{{"status", "Active"}}}})});
    EXPECT_TRUE(test::waitFor(h.client(h.panel.host()).authenticate()).contains("user_info"));
}

TEST(XtreamClientListing, RetriesServerErrorsWithBackoff) {
    Harness h;
    h.panel.setListing("7", QJsonArray{QJsonObject{{"id", "1"}}});
    // Two failures are queued ahead of the listing, so success takes three requests.
    h.panel.injectAction("get_simple_data_table", {FakeResponse::empty(503), FakeResponse::empty(503)});
    XtreamClient c = h.client(h.panel.host());
    // Kept, not awaited yet: the task sleeps on the manual clock, and waiting here would never see
    // that time pass.
    auto task = c.getSimpleDataTable("7");
    auto count = [&] { return h.panel.server().requests("/player_api.php").size(); };
    // The back-off sleep is the only timer due within seconds (time-outs are 30 s and more).
    auto sleeping = [&](int ms) { return h.clock->nextDueIn() <= std::chrono::milliseconds(ms); };
    // The panel counts a request before the client has seen the 503. Waiting for the sleep as well
    // keeps the clock from moving before the back-off timer exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count() == 1 && sleeping(1000); }));
    // 999 ms and then 1 ms pin the first delay to 1000 ms; 1999 and 1 do the same for the second
    // at 2000 ms.
    h.clock->advance(std::chrono::milliseconds(999));
    // Gives a retry that came too early the chance to show before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(count(), 1);
    h.clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count() == 2 && sleeping(2000); }));
    h.clock->advance(std::chrono::milliseconds(1999));
    QCoreApplication::processEvents();
    EXPECT_EQ(count(), 2);
    h.clock->advance(std::chrono::milliseconds(1));
    const QJsonArray listing = test::waitFor(task);
    EXPECT_EQ(listing.size(), 1);
    EXPECT_EQ(count(), 3);
}

TEST(XtreamClientListing, ClientErrorsAndOddReplies) {
    Harness h;
    XtreamClient c = h.client(h.panel.host());
    h.panel.injectAction("get_simple_data_table", {FakeResponse::empty(404)});
    try {
        test::waitFor(c.getSimpleDataTable("7"));
        ADD_FAILURE();
    } catch (const SyncFailure& f) {
        EXPECT_EQ(f.status(), 404);
        EXPECT_EQ(f.detail(), QStringLiteral("Provider returned HTTP 404"));
    }
    // A 404 is final: unlike the 503 replies, it is not asked for again.
    EXPECT_EQ(h.panel.server().requests("/player_api.php").size(), 1);
    // An object without a listing reads as an empty list, not as a failure.
    h.panel.injectAction("get_simple_data_table", {FakeResponse::json(QJsonObject{{"other", 1}})});
    EXPECT_TRUE(test::waitFor(c.getSimpleDataTable("7")).isEmpty());
}

TEST(XtreamClientProbe, MediaAnswers) {
    Harness h;
    XtreamClient c = h.client(h.panel.host());
    const QString url = c.timeshiftURL("1", 60, 1700000000);
    struct Case {
        QByteArray body;
        QByteArray type;
        int status;
        bool playable;
    };
    // An error status rules an answer out whatever its body. A first byte of 0x47, the MPEG-TS
    // sync byte, outweighs a JSON type but not an HTML one, and a missing type does not count
    // against the body.
    const Case cases[] = {
        {QByteArray(2048, 'x'), "video/mp2t", 200, true},
        {QByteArray(1, 0x47) + QByteArray(10, 'x'), "text/html", 200, false},
        {QByteArray(100, 'x'), "", 200, true},
        {QByteArray(10, 'x'), "application/json", 200, false},
        {QByteArray(1, 0x47), "application/json", 200, true},
        {QByteArray(2048, 'x'), "video/mp2t", 404, false},
    };
    for (const Case& cs : cases) {
        h.panel.setStreamAnswer(cs.body, cs.type, cs.status);
        EXPECT_EQ(test::waitFor(c.probeCatchupURL(url)), cs.playable)
            << cs.type.constData() << " " << cs.status;
    }
    // The probe asks for the first KiB only (answered 206 by the panel).
    EXPECT_EQ(h.panel.server().lastRequest().header("range"), QByteArray("bytes=0-1023"));
    // A failed connection also reads as "not playable" and does not throw; nothing is expected to
    // listen on port 1.
    EXPECT_FALSE(test::waitFor(c.probeCatchupURL(QStringLiteral("http://127.0.0.1:1/none"))));
}

TEST(XtreamClientProbe, CatchupModeDetection) {
    Harness h;
    XtreamClient c = h.client(h.panel.host());
    const qint64 now = h.clock->nowSeconds();
    // The entry starts ten minutes from now, so there is nothing recorded to probe and the path
    // form is the default, without a request.
    const QJsonArray future{QJsonObject{{"start_timestamp", now + 600}, {"stop_timestamp", now + 1200}}};
    EXPECT_EQ(test::waitFor(c.detectCatchupURLMode("1", future)), QStringLiteral("xtream_path"));
    EXPECT_TRUE(h.panel.server().requests().isEmpty());

    // A 20 s entry, its start given as text and its stop as a number. It is probed with 60 in the
    // path, not with one minute.
    const QJsonArray shortEntry{
        QJsonObject{{"start_timestamp", QString::number(now - 3600)}, {"stop_timestamp", now - 3580}}};
    EXPECT_EQ(test::waitFor(c.detectCatchupURLMode("1", shortEntry)), QStringLiteral("xtream_path"));
    EXPECT_TRUE(h.panel.server().lastRequest().path.contains(QStringLiteral("/60/")));

    h.panel.server().clearRequests();
    // The path form now fails, while the PHP form lies under another path and still gets the
    // panel's own answer.
    h.panel.server().route("GET", "/timeshift/", [](const auto&) { return FakeResponse::empty(404); });
    h.panel.server().routePrefix("GET", "/timeshift/", [](const auto&) { return FakeResponse::empty(404); });
    // 3600 - 3510 = 90 s, which is rounded up to 2 minutes in the probed path.
    const QJsonArray ninety{QJsonObject{{"start_timestamp", now - 3600}, {"stop_timestamp", now - 3510}}};
    EXPECT_EQ(test::waitFor(c.detectCatchupURLMode("1", ninety)), QStringLiteral("streaming_php"));
    EXPECT_TRUE(h.panel.server().requests().first().path.contains(QStringLiteral("/2/")));
}

}  // namespace
}  // namespace tavix
