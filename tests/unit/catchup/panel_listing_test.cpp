/*
 * Pins down how far back catch-up reaches, how a programme's start becomes a minute key, and how a
 * panel's answer is turned into programmes. The parsing tests work from the inside out: single
 * timestamps and titles first, then whole bodies through PanelListing::read. There a bad entry is
 * dropped alone, while a body without a listing array gives no result at all. Tests that depend on
 * local time keep a ParisTime object alive for their whole body.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "catchup_test_support.h"
#include "core/catchup/catchup_window.h"
#include "core/catchup/panel_listing.h"
#include "core/catchup/past_programme.h"

namespace tavix {
namespace {

using test::ParisTime;

TEST(CatchupWindowTest, ArchiveDurationSetsHowFarBack) {
    ParisTime paris;
    // One day after the clock change, so the windows of three days and more reach across it while
    // the one of a single day does not.
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-30T10:00:00Z"), Qt::ISODate);
    struct Case {
        qint64 archiveDays;
        qint64 days;
    };
    // Zero and negative durations fall back to 7 days, values from 1 to 14 are taken as they are,
    // and larger ones are cut to 14, as 30 is.
    for (const Case c : {Case{0, 7}, Case{-3, 7}, Case{1, 1}, Case{3, 3}, Case{14, 14}, Case{30, 14}}) {
        SCOPED_TRACE(c.archiveDays);
        EXPECT_EQ(CatchupWindow::days(c.archiveDays), c.days);
        // Whole 24 h days, even across the change to summer time on 29 March.
        EXPECT_EQ(CatchupWindow::start(c.archiveDays, now).msecsTo(now), c.days * 86400 * 1000);
    }
}

TEST(PastProgrammeTest, StartMinuteKeyIsTheUtcMinuteWithoutLeadingZeros) {
    ParisTime paris;
    PastProgramme programme;
    // The start is held in local time, 08:05:30 in Paris, while the key counts in UTC. A key built
    // from the local fields would read 2025-3-3-8-5.
    programme.start =
        QDateTime::fromString(QStringLiteral("2025-03-03T07:05:30Z"), Qt::ISODate).toLocalTime();
    EXPECT_EQ(programme.startMinuteKey(), QStringLiteral("2025-3-3-7-5"));
    // Now 07:05:59: seconds are cut off, not rounded, so the key stays the same until the next
    // second makes it 07:06.
    programme.start = programme.start.addSecs(29);
    EXPECT_EQ(programme.startMinuteKey(), QStringLiteral("2025-3-3-7-5"));
    programme.start = programme.start.addSecs(1);
    EXPECT_EQ(programme.startMinuteKey(), QStringLiteral("2025-3-3-7-6"));
}

TEST(PanelListingTest, UnixSecondsInEveryShapePanelsSend) {
    ParisTime paris;
    const QDateTime expected = QDateTime::fromSecsSinceEpoch(1700000000);
    struct Case {
        const char* label;
        QJsonValue value;
        bool parses;
    };
    // A value parses when it is a number above zero, or text that is such a number apart from
    // blanks around it. Zero counts as no time, so it does not turn into 1 January 1970, and true
    // is not read as 1.
    const Case cases[] = {
        {"integer", QJsonValue(qint64(1700000000)), true},
        {"text with blanks", QJsonValue(QStringLiteral(" 1700000000 ")), true},
        {"real is truncated", QJsonValue(1700000000.9), true},
        {"zero", QJsonValue(0), false},
        {"zero as text", QJsonValue(QStringLiteral("0")), false},
        {"negative", QJsonValue(-5), false},
        {"not a number", QJsonValue(QStringLiteral("abc")), false},
        {"number with a unit", QJsonValue(QStringLiteral("1700000000s")), false},
        {"absent", QJsonValue(QJsonValue::Undefined), false},
        {"null", QJsonValue(QJsonValue::Null), false},
        {"boolean", QJsonValue(true), false},
        {"list", QJsonValue(QJsonArray{1700000000}), false},
        // Beyond what a date-time holds: dropped rather than wrapped.
        {"after year 9999", QJsonValue(QStringLiteral("99999999999999")), false},
        {"huge real", QJsonValue(1e300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto parsed = PanelListing::parseUnixSeconds(c.value);
        EXPECT_EQ(parsed.has_value(), c.parses);
        // Both conditions are needed: a case that parses against expectation has already failed
        // above, and its value has nothing to be compared with.
        if (parsed && c.parses) {
            EXPECT_EQ(*parsed, expected);
            // Equality of date-times compares the instant and ignores the time spec, so local time
            // has to be checked separately.
            EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime);
        }
    }
}

TEST(PanelListingTest, TitlesDecodeStrictlyOrStayAsSent) {
    // Base64 text is plain ASCII, so the Latin-1 conversion loses nothing.
    const auto b64 = [](const QByteArray& bytes) {
        return QJsonValue(QString::fromLatin1(bytes.toBase64()));
    };
    struct Case {
        const char* label;
        QJsonValue value;
        std::optional<QString> expected;
    };
    // Text counts as encoded when it is strict base64 and its bytes are valid UTF-8; otherwise it
    // comes back as sent. The blank in "Evening News" fails the first test, and the bytes ff fe 41
    // fail the second, so their base64 form is returned. Empty, absent and null values give
    // nothing.
    const Case cases[] = {
        {"base64 of UTF-8", b64(QStringLiteral("Journal de 20 h – Édition").toUtf8()),
         QStringLiteral("Journal de 20 h – Édition")},
        {"plain text with blanks", QJsonValue(QStringLiteral("Evening News")),
         QStringLiteral("Evening News")},
        // Four base64 letters whose bytes are no UTF-8.
        {"plain word that is base64 of no text", QJsonValue(QStringLiteral("News")), QStringLiteral("News")},
        {"base64 of invalid UTF-8", b64(QByteArray("\xff\xfe\x41", 3)),
         QString::fromLatin1(QByteArray("\xff\xfe\x41", 3).toBase64())},
        {"accented plain text", QJsonValue(QStringLiteral("Météo")), QStringLiteral("Météo")},
        {"empty", QJsonValue(QString()), std::nullopt},
        {"absent", QJsonValue(QJsonValue::Undefined), std::nullopt},
        {"null", QJsonValue(QJsonValue::Null), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(PanelListing::decodeBase64(c.value), c.expected);
    }
}

TEST(PanelListingTest, EntriesOutsideTheWindowOrStillRunningAreSkippedOneByOne) {
    ParisTime paris;
    // Puts 1700000000 two days before now and one day after the start of the three-day window, so
    // the fixed timestamp used below lies well inside.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1700000000 + 2 * 86400);
    const QDateTime windowStart = now.addDays(-3);
    const qint64 begin = windowStart.toSecsSinceEpoch();
    // Takes JSON values rather than numbers, so that one listing can mix text, integers and reals.
    const auto entry = [](QJsonValue start, QJsonValue stop) {
        return QJsonObject{{"start_timestamp", start}, {"stop_timestamp", stop}};
    };
    QJsonObject withId = entry(QString::number(begin + 600), QString::number(begin + 1200));
    withId.insert("id", "77");
    withId.insert("title", QString::fromLatin1(QByteArray("Morning").toBase64()));
    withId.insert("description", QString::fromLatin1(QByteArray("About it").toBase64()));
    QJsonObject numericId = entry(qint64(begin + 1200), qint64(begin + 1800));
    numericId.insert("id", 78);
    // Four of the eleven entries survive: the two with ids, the one without, and the one that
    // starts exactly at the window's edge. The start bound is inclusive, so begin passes and begin
    // - 1 does not. An entry that stops exactly at now still counts as running and is left out.
    const QJsonArray listing{
        withId,
        numericId,
        entry(QStringLiteral(" 1700000000 "), 1700000000.9 + 3000),       // no id: "sdt-" + start in ms
        entry(QString::number(begin - 1), QString::number(begin + 600)),  // started before the window
        entry(QString::number(begin), QString::number(begin + 60)),       // starts on the window's edge
        entry(QString::number(now.toSecsSinceEpoch() - 60),
              QString::number(now.toSecsSinceEpoch())),  // running
        entry(0, QString::number(begin + 60)),
        entry(QStringLiteral("abc"), QString::number(begin + 60)),
        QJsonObject{{"stop_timestamp", QString::number(begin + 60)}},
        QJsonValue(QStringLiteral("not an object")),
        QJsonValue(42),
    };
    const auto body = QJsonDocument(QJsonObject{{"epg_listings", listing}}).toJson();
    const auto programmes = PanelListing::read(body, windowStart, now);
    ASSERT_TRUE(programmes);
    // Has to stop the test on a mismatch, since at() below would throw on a shorter list.
    ASSERT_EQ(programmes->size(), 4u);
    EXPECT_EQ(programmes->at(0).id, QStringLiteral("77"));
    EXPECT_EQ(programmes->at(0).title, QStringLiteral("Morning"));
    EXPECT_EQ(programmes->at(0).description, QStringLiteral("About it"));
    EXPECT_EQ(programmes->at(1).id, QStringLiteral("78"));
    // A missing title becomes empty text, whereas a missing description stays unset.
    EXPECT_EQ(programmes->at(1).title, QString());
    EXPECT_EQ(programmes->at(1).description, std::nullopt);
    // Without an id of its own the entry gets one from its start: 1700000000 s becomes
    // 1700000000000 ms.
    EXPECT_EQ(programmes->at(2).id, QStringLiteral("sdt-1700000000000"));
    EXPECT_EQ(programmes->at(2).start, QDateTime::fromSecsSinceEpoch(1700000000));
    // The stop was sent as the real 1700003000.9, and its fraction is dropped.
    EXPECT_EQ(programmes->at(2).end, QDateTime::fromSecsSinceEpoch(1700003000));
    EXPECT_EQ(programmes->at(3).start, windowStart);
}

TEST(PanelListingTest, AnswersThatAreNoListingGiveNone) {
    const QDateTime now = QDateTime::currentDateTime();
    // Not JSON, a top-level array, no listing key, a listing of the wrong type, null, and an empty
    // body: a caller must be able to tell these from a panel that has no programmes.
    for (const QByteArray& body : {QByteArray("<html>busy</html>"), QByteArray("[]"), QByteArray("{}"),
                                   QByteArray(R"({"epg_listings": {"a": 1}})"),
                                   QByteArray(R"({"epg_listings": null})"), QByteArray()}) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_FALSE(PanelListing::read(body, now.addDays(-1), now));
    }
    // An empty array is a valid answer, so a result exists and merely holds no programmes.
    EXPECT_TRUE(PanelListing::read(R"({"epg_listings": []})", now.addDays(-1), now));
}

}  // namespace
}  // namespace tavix
