/*
 * Runs the catch-up loader end to end against a loopback panel, a loopback backend and a real
 * catalogue file. Each test builds a harness, adds a channel row, guide rows and a panel listing,
 * then loads and compares ids, addresses or recorded requests. Together they fix how the two
 * programme lists merge, which time window applies, when nothing is offered, and that a failing
 * panel costs only its own programmes. Times count back from the harness's virtual clock, so
 * window edges are exact.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "base/logging/app_logger.h"
#include "catchup_test_support.h"
#include "message_capture.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::CatchupHarness;
using test::panelEntry;

// Builds the expected replay address by hand, with the harness account already percent-encoded. It
// concatenates because QString::arg() would take sequences such as %23 for placeholders. The start
// is in local time without seconds: 09:00:45 UTC becomes 2026-01-05:10-00 in Paris. The harness
// must be alive, since it sets the time zone.
QString catchupAddress(const CatchupHarness& h, qint64 minutes, const QDateTime& start,
                       qint64 streamId = 501) {
    return h.panel.host() + QStringLiteral("/timeshift/al%26ice%20%231%2B/s3cr%26t%23pa%2Bss/") +
           QString::number(minutes) + QLatin1Char('/') + start.toLocalTime().toString("yyyy-MM-dd:HH-mm") +
           QLatin1Char('/') + QString::number(streamId) + QStringLiteral(".ts");
}

// Keeps the result's order, so comparing these lists checks the sorting as well as the content.
QStringList idsOf(const CatchupProgramsResult& result) {
    QStringList ids;
    for (const CatchupProgram& p : result.programs)
        ids.append(p.id());
    return ids;
}

TEST(CatchupProgramsLoaderTest, LocalAndPanelProgrammesMergeNewestFirstWithOneAddressEach) {
    CatchupHarness h;
    h.addChannel({});
    h.addGuide("g-old", h.minutesAgo(300), h.minutesAgo(240), "Old news", QStringLiteral("From the guide"));
    // Same UTC minute as the panel's "p-mid", seconds apart: the panel's copy stays.
    h.addGuide("g-mid", h.minutesAgo(180).addSecs(20), h.minutesAgo(120), "Guide title");
    // A negative argument lies in the future, so this programme ends in 30 minutes. It must be
    // left out, as must the panel's p-live, because neither has finished.
    h.addGuide("g-running", h.minutesAgo(30), h.minutesAgo(-30), "On now");
    QJsonObject mid = panelEntry("p-mid", h.minutesAgo(180).addSecs(45), h.minutesAgo(121), "Panel title");
    // The panel sends descriptions in Base64, like the titles in panelEntry, and the loader has to
    // decode them.
    mid.insert("description", QString::fromLatin1(QByteArray("Panel words").toBase64()));
    h.panel.setListing("501", QJsonArray{
                                  mid,
                                  panelEntry("p-new", h.minutesAgo(90), h.minutesAgo(60), "Late show"),
                                  panelEntry("p-live", h.minutesAgo(10), h.minutesAgo(-20), "Still on"),
                              });

    const CatchupProgramsResult result = h.load();

    // By start time: 90, 180 and 300 minutes ago. g-mid is gone because p-mid starts in the same
    // minute.
    ASSERT_EQ(idsOf(result), (QStringList{"p-new", "p-mid", "g-old"}));
    const CatchupProgram& merged = result.programs[1];
    EXPECT_EQ(merged.title(), QStringLiteral("Panel title"));
    EXPECT_EQ(merged.description(), QStringLiteral("Panel words"));
    EXPECT_EQ(merged.start(), h.minutesAgo(180).addSecs(45));
    EXPECT_EQ(merged.end(), h.minutesAgo(121));
    // 58 min 15 s: whole minutes, truncated.
    EXPECT_EQ(merged.durationMinutes(), 58);
    EXPECT_EQ(merged.streamUrl(), catchupAddress(h, 58, merged.start()));
    const CatchupProgram& local = result.programs[2];
    EXPECT_EQ(local.title(), QStringLiteral("Old news"));
    EXPECT_EQ(local.description(), QStringLiteral("From the guide"));
    EXPECT_EQ(local.streamUrl(), catchupAddress(h, 60, local.start()));
    // The account is fetched once for the whole list.
    EXPECT_EQ(h.backend.requests(QStringLiteral("/api/profiles/p1/sources/s1/credentials")).size(), 1);
}

TEST(CatchupProgramsLoaderTest, PanelRequestCarriesTheAccountEncodedAndNothingOfTheBackend) {
    CatchupHarness h;
    h.addChannel({});
    h.load();
    const auto requests = h.panel.server().requests(QStringLiteral("/player_api.php"));
    ASSERT_EQ(requests.size(), 1);
    const fakes::RecordedRequest& request = requests.first();
    // Decoding both sides shows that the &, #, space and + of the account survive the query
    // string. Comparing lists also fixes the order of the parameters and rules out extra ones.
    EXPECT_EQ(request.query.queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{{"username", CatchupHarness::kUser},
                                              {"password", CatchupHarness::kPass},
                                              {"action", "get_simple_data_table"},
                                              {"stream_id", "501"}}));
    // The panel is a third party here, so headers meant for the backend must not reach it.
    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_FALSE(request.hasHeader("X-App-Version"));
}

TEST(CatchupProgramsLoaderTest, WindowFollowsTheArchiveDurationInBothSources) {
    struct Case {
        qint64 archiveDays;
        qint64 windowDays;
    };
    // Zero and negative durations fall back to 7 days, 3 is used as it is, and 30 is capped at 14.
    for (const Case c : {Case{0, 7}, Case{-3, 7}, Case{3, 3}, Case{30, 14}}) {
        SCOPED_TRACE(c.archiveDays);
        CatchupHarness h;
        h.addChannel({.archiveDays = c.archiveDays});
        const QDateTime windowStart = h.now().addSecs(-c.windowDays * 86400);
        // Local: one that began before the window but ended inside it stays,
        // one that ended before the window is gone.
        h.addGuide("g-straddles", windowStart.addSecs(-1800), windowStart.addSecs(60));
        h.addGuide("g-before", windowStart.addSecs(-3600), windowStart.addSecs(-60));
        // Panel: only what started inside the window.
        h.panel.setListing("501",
                           QJsonArray{
                               panelEntry("p-edge", windowStart.addSecs(120), windowStart.addSecs(600), "E"),
                               panelEntry("p-early", windowStart.addSecs(-1), windowStart.addSecs(900), "X"),
                           });
        // g-straddles and p-early both begin before the window and end inside it, yet only the
        // guide's stays: the guide is filtered by end, the panel by start. p-edge starts later, so
        // it comes first.
        EXPECT_EQ(idsOf(h.load()), (QStringList{"p-edge", "g-straddles"}));
    }
}

TEST(CatchupProgramsLoaderTest, PanelEntryWithoutIdAndShortProgrammes) {
    CatchupHarness h;
    h.addChannel({});
    const QDateTime start = h.minutesAgo(20);
    // panelEntry leaves the id key out when the id is empty, so the loader has to make one from
    // the start in milliseconds. Here 11:40 UTC gives sdt-1767613200000. The 179 seconds count as
    // 2 whole minutes.
    QJsonObject noId = panelEntry(QString(), start, start.addSecs(179), "Brief");
    h.panel.setListing("501", QJsonArray{noId});
    const CatchupProgramsResult result = h.load();
    ASSERT_EQ(result.programs.size(), 1u);
    const CatchupProgram& brief = result.programs.front();
    EXPECT_EQ(brief.id(), QStringLiteral("sdt-") + QString::number(start.toSecsSinceEpoch() * 1000));
    EXPECT_EQ(brief.durationMinutes(), 2);
    EXPECT_EQ(brief.streamUrl(), catchupAddress(h, 2, start));
}

TEST(CatchupProgramsLoaderTest, NothingToReplayWithoutPanelAccessOrAGuidedLiveRow) {
    struct Case {
        const char* label;
        CatchupHarness::ChannelRow row;
        bool withCredentials;
        QString channelId;
    };
    // Each case breaks one condition of the default row, which can be replayed.
    const Case cases[] = {
        {"no credentials", {}, false, "c1"},
        {"no panel stream id", {.xtreamId = std::nullopt}, true, "c1"},
        {"no guide id", {.tvgId = std::nullopt}, true, "c1"},
        {"empty guide id", {.tvgId = QString()}, true, "c1"},
        {"not live", {.type = "movie"}, true, "c1"},
        {"no such row", {}, true, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CatchupHarness h;
        // Replaces the working account that the harness constructor has already set up.
        if (!c.withCredentials)
            h.setCredentials(CatchupHarness::kProfile, QJsonObject{{"error", "gone"}}, 404);
        h.addChannel(c.row);
        // Guide and panel both have a finished programme, so an empty result can only come from
        // the condition under test and not from a lack of data.
        h.addGuide("g1", h.minutesAgo(120), h.minutesAgo(60));
        h.panel.setListing("501", QJsonArray{panelEntry("p1", h.minutesAgo(60), h.minutesAgo(30), "P")});
        EXPECT_TRUE(h.load(c.channelId).programs.empty());
    }
}

TEST(CatchupProgramsLoaderTest, EmptyAccountFieldsSkipThePanel) {
    CatchupHarness h;
    // An account that arrives with a blank password differs from one that cannot be fetched: the
    // guide's programmes are still listed, and only the panel request is skipped.
    h.setCredentials(
        CatchupHarness::kProfile,
        QJsonObject{{"xtream_host", h.panel.host()}, {"xtream_username", "u"}, {"xtream_password", ""}});
    h.addChannel({});
    h.addGuide("g1", h.minutesAgo(120), h.minutesAgo(60));
    const CatchupProgramsResult result = h.load();
    EXPECT_EQ(idsOf(result), QStringList{"g1"});
    EXPECT_TRUE(h.panel.server().requests(QStringLiteral("/player_api.php")).isEmpty());
}

// Every way the panel can fail leaves the local programmes, and no line of
// the console or the app log holds the account.
TEST(CatchupProgramsLoaderTest, FailingPanelKeepsTheGuideAndLeaksNoAccount) {
    // A null line means the case makes no claim about logging; it still has to keep the guide and
    // hide the account.
    struct Case {
        const char* label;
        FakeResponse answer;
        bool timesOut;
        const char* line;
    };
    const Case cases[] = {
        {"server error", FakeResponse::empty(500), false, "[catchup] get_simple_data_table failed: "},
        {"not found", FakeResponse::empty(404), false, "[catchup] get_simple_data_table failed: "},
        {"time-out", FakeResponse::hanging(), true, "[catchup] get_simple_data_table failed: "},
        {"not JSON", FakeResponse::text("<html>Maintenance</html>"), false, nullptr},
        {"listing not a list", FakeResponse::json(QJsonObject{{"epg_listings", QJsonObject{{"a", 1}}}}),
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CatchupHarness h;
        h.addChannel({});
        h.addGuide("g1", h.minutesAgo(120), h.minutesAgo(60));
        h.panel.injectAction("get_simple_data_table", {c.answer});
        // The app log is shared by the whole process, so entries from earlier cases are dropped
        // first.
        AppLogger::instance().clear();
        test::MessageCapture console;
        // Started without waiting, because the time-out case must move the clock while the request
        // is pending. The temporary loader is gone after this statement, so the pending load must
        // not need it.
        auto loading = h.loader().load(CatchupHarness::kProfile, QStringLiteral("c1"));
        if (c.timesOut) {
            // Virtual time may only advance once the request has reached the panel; otherwise the
            // wait being measured might not have begun.
            ASSERT_TRUE(CatchupHarness::waitUntil(
                [&] { return !h.panel.server().requests(QStringLiteral("/player_api.php")).isEmpty(); }));
            // Still waiting just before the receive limit …
            h.clock->advance(std::chrono::seconds(19));
            EXPECT_TRUE(console.linesWith("get_simple_data_table").isEmpty());
            // 19 s brought no failure and 21 s must, which puts the limit between the two.
            h.clock->advance(std::chrono::seconds(2));
        }
        const CatchupProgramsResult result = test::waitFor(std::move(loading));
        EXPECT_EQ(idsOf(result), QStringList{"g1"});
        if (c.line) {
            EXPECT_EQ(console.linesWith(QString::fromLatin1(c.line)).size(), 1)
                << console.joined().toStdString();
        }
        // Looks for the whole password and for its first part, raw and percent-encoded, so a
        // shortened or partly encoded copy is found too.
        for (const QString& secret :
             {CatchupHarness::kPass, QStringLiteral("s3cr%26t"), QStringLiteral("s3cr&t")}) {
            EXPECT_FALSE(console.joined().contains(secret)) << console.joined().toStdString();
            for (const LogEntry& entry : AppLogger::instance().entries())
                EXPECT_FALSE(entry.message().contains(secret));
        }
    }
}

}  // namespace
}  // namespace tavix
