// Catch-up recording addresses: recognising both forms, reading their start
// and rewriting them for a seek. Local time is pinned to UTC.

#include <gtest/gtest.h>

#include <ctime>

#include "core/player/replay_url.h"

namespace tavix::test {
namespace {

class ReplayUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable and an empty one both read as an empty array here, which is why
        // TearDown removes the variable in that case.
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "UTC");
        // The C library keeps the zone it has read, so it must be told to read TZ again after each
        // change, here and in TearDown. TZ belongs to the whole process; without the restore,
        // later tests in the same run would see UTC.
        tzset();
    }
    void TearDown() override {
        if (m_oldTz.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_oldTz);
        tzset();
    }

    // Fixes the day to the one used in the addresses below, so a case needs to name only the time
    // of day.
    static QDateTime local(int h, int m, int s = 0) {
        return QDateTime(QDate(2026, 1, 5), QTime(h, m, s), Qt::LocalTime);
    }

private:
    QByteArray m_oldTz;
};

// The password holds an encoded character on purpose: a rewrite must hand "p%40ss" back exactly as
// it was, neither decoded nor encoded twice.
const QString kQuery = QStringLiteral(
    "http://panel.example:8080/streaming/timeshift.php?username=ada&password=p%40ss&stream=9&"
    "start=2026-01-05:20-00&duration=60");
const QString kPathStamp = QStringLiteral("http://panel.example/timeshift/ada/pw/60/2026-01-05:20-00/9.ts");
// 2026-01-05 20:00:00 UTC
const QString kPathUnix = QStringLiteral("http://panel.example/timeshift/ada/pw/60/1767643200/9.ts");

TEST_F(ReplayUrlTest, RecognisesBothForms) {
    struct Case {
        QString url;
        bool query;
        bool path;
    };
    // The form is judged by the path alone, so "timeshift.php" inside a query does not make the
    // query form. The path form needs the .ts ending and a lower-case "timeshift".
    const std::vector<Case> cases{
        {kQuery, true, false},
        {kPathStamp, false, true},
        {kPathUnix, false, true},
        {QStringLiteral("http://p/timeshift/a/b/60/1/9.ts?x=timeshift.php"), false, false},
        {QStringLiteral("http://p/timeshift/a/b/60/1/9.m3u8"), false, false},
        {QStringLiteral("http://p/Timeshift/a/b/60/1/9.ts"), false, false},
        {QStringLiteral("http://p/movie/a/b/9.mp4"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(replay_url::isQueryForm(c.url), c.query);
        EXPECT_EQ(replay_url::isPathForm(c.url), c.path);
        EXPECT_EQ(replay_url::isReplay(c.url), c.query || c.path);
    }
}

TEST_F(ReplayUrlTest, ReadsTheStart) {
    struct Case {
        QString url;
        std::optional<QDateTime> start;
    };
    // Seconds are optional and may follow a dash or a colon. An empty start, month 13, a word, or
    // too few path parts give no value instead of a guessed time. The Unix form equals local(20,
    // 0) only because local time is UTC here.
    const std::vector<Case> cases{
        {kQuery, local(20, 0)},
        {QString(kQuery).replace("20-00&", "20-00-15&"), local(20, 0, 15)},
        {QString(kQuery).replace("20-00&", "20-00:15&"), local(20, 0, 15)},
        {QString(kQuery).replace("start=2026-01-05:20-00", "start="), std::nullopt},
        {QString(kQuery).replace("2026-01-05:20-00", "2026-13-05:20-00"), std::nullopt},
        {QString(kQuery).replace("2026-01-05:20-00", "yesterday"), std::nullopt},
        {kPathStamp, local(20, 0)},
        {kPathUnix, local(20, 0)},
        {QStringLiteral("http://panel.example/timeshift/ada/pw/60/soon/9.ts"), std::nullopt},
        {QStringLiteral("http://panel.example/timeshift/ada/9.ts"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(replay_url::parseStart(c.url), c.start);
    }
}

TEST_F(ReplayUrlTest, RewritesForASeek) {
    struct Case {
        const char* name;
        QString url;
        QDateTime newStart;
        qint64 remaining;
        QString expected;
    };
    // A seek to 20:25:30 leaves 2070 seconds, which is 34.5 minutes and becomes 35. The query form
    // writes seconds and encodes the colon as %3A; the stamp in a path has minutes only, so
    // 20:25:30 becomes 20-25. Unix seconds keep full precision: 1767643200 + 1530 = 1767644730.
    // With nothing remaining, the duration is still 1. An address with too few parts comes back
    // unchanged.
    const std::vector<Case> cases{
        {"query form to 25:30", kQuery, local(20, 25, 30), 2070,
         QStringLiteral(
             "http://panel.example:8080/streaming/timeshift.php?username=ada&password=p%40ss&stream=9&"
             "start=2026-01-05%3A20-25-30&duration=35")},
        {"query form to the end", kQuery, local(21, 0), 0,
         QStringLiteral(
             "http://panel.example:8080/streaming/timeshift.php?username=ada&password=p%40ss&stream=9&"
             "start=2026-01-05%3A21-00-00&duration=1")},
        {"path form with a stamp", kPathStamp, local(20, 25, 30), 2070,
         QStringLiteral("http://panel.example/timeshift/ada/pw/35/2026-01-05:20-25/9.ts")},
        {"path form with Unix seconds", kPathUnix, local(20, 25, 30), 2070,
         QStringLiteral("http://panel.example/timeshift/ada/pw/35/1767644730/9.ts")},
        {"too few parts stays", QStringLiteral("http://p/timeshift/ada/pw/60.ts"), local(20, 1), 60,
         QStringLiteral("http://p/timeshift/ada/pw/60.ts")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replay_url::rewrite(c.url, c.newStart, c.remaining), c.expected);
    }
    // A query after the path form is kept as it was.
    EXPECT_EQ(replay_url::rewritePath(kPathUnix + QStringLiteral("?token=1"), local(20, 1), 3540),
              QStringLiteral("http://panel.example/timeshift/ada/pw/59/1767643260/9.ts?token=1"));
}

TEST_F(ReplayUrlTest, MinutesRoundUpAndNeverFallBelowOne) {
    // A started minute counts as a whole one: 60 seconds give 1 and 61 give 2. Zero is raised to
    // 1, so a rewritten address never asks for an empty recording.
    const std::vector<std::pair<qint64, qint64>> cases{{0, 1},  {1, 1},     {60, 1},
                                                       {61, 2}, {2070, 35}, {3600, 60}};
    for (const auto& [seconds, minutes] : cases)
        EXPECT_EQ(replay_url::minutesFor(seconds), minutes) << seconds;
}

}  // namespace
}  // namespace tavix::test
