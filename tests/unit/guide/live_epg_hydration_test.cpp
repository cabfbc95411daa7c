// Now-and-next on live channel lists from the local guide: which channels
// take part, what they get at the boundaries of programmes, and that lists
// without anything to add come back untouched.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/epg/live_epg_hydration.h"
#include "core/epg/xmltv_parser.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_epg_repository.h"
#include "fakes/time/manual_clock.h"
#include "guide_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

// Checks how stored programmes are attached to channel lists at a fixed time, noon UTC on 5
// January 2026. Cases on the fixture write rows through the repository, hydrate a list against the
// manual clock and compare the returned channels with short text summaries. Channels are matched
// by source and guide id together, and those that do not qualify keep their place in the list
// without a guide. The last case builds its own unusable database, so that a query shows itself as
// an exception. Where nothing is added, the result must share its data with the input list.
QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The id is also passed as the third argument and ends the stream address, so a case has only one
// value to choose. A guide id of nullopt and an empty one are different inputs, and both are
// tested.
Channel channel(const QString& id, const QString& sourceId, const QString& type,
                std::optional<QString> tvgId) {
    Channel::Details details;
    details.tvgId = std::move(tvgId);
    return Channel(id, sourceId, id, QStringLiteral("http://stream/") + id, type, at("2025-01-01T00:00:00Z"),
                   std::move(details));
}

class HydrationFixture : public testing::Test {
protected:
    // One query is awaited before the case begins, so a database that cannot answer fails here and
    // not in the middle of a check.
    void SetUp() override { test::waitFor(m_db->select(QStringLiteral("SELECT 1"))); }

    // The row id is built from source, guide id and start in milliseconds. Two programmes that
    // agree in all three get the same id, and the upsert then replaces the first. The write is
    // awaited, so the row is there when hydrate runs.
    void addProgramme(const QString& sourceId, const QString& tvgId, const QString& title, const char* start,
                      const char* end) {
        test::waitFor(m_repository->bulkUpsert({LocalEpgProgramsCompanion::insert(
            XmltvParser::programId(sourceId, tvgId, at(start).toMSecsSinceEpoch()), sourceId, tvgId, title,
            at(start), at(end))}));
    }

    QList<Channel> hydrate(const QList<Channel>& channels) {
        return test::waitFor(hydrateLiveEpg(channels, *m_repository, *m_clock));
    }

    // Members are built from top to bottom and destroyed in reverse: the folder must exist before
    // the database opens in it, and the repository needs the database.
    QTemporaryDir m_folder;
    std::shared_ptr<AppDatabase> m_db = std::make_shared<AppDatabase>(m_folder.path());
    std::shared_ptr<LocalEpgRepository> m_repository = std::make_shared<LocalEpgRepository>(m_db);
    // 12:00 UTC on 5 January 2026.
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
};

// A dash stands both for a channel without a guide and for a guide with nothing on now; the
// summary below tells them apart with "(none)".
QString nowTitle(const Channel& c) {
    return c.epg() && c.epg()->currentProgram() ? c.epg()->currentProgram()->title() : QStringLiteral("-");
}

QString nextTitles(const Channel& c) {
    QStringList titles;
    if (c.epg()) {
        for (const EpgProgram& p : c.epg()->futurePrograms())
            titles << p.title();
    }
    return titles.join(QLatin1Char(','));
}

TEST_F(HydrationFixture, AttachesNowAndNextAtTheBoundaries) {
    const QString s1 = QStringLiteral("s1");
    // c-ends: one programme ends exactly now (no longer current); c-starts:
    // one starts exactly now (current).
    addProgramme(s1, "c-ends", "Ended", "2026-01-05T11:00:00Z", "2026-01-05T12:00:00Z");
    addProgramme(s1, "c-ends", "Later", "2026-01-05T12:30:00Z", "2026-01-05T13:00:00Z");
    addProgramme(s1, "c-starts", "Starts now", "2026-01-05T12:00:00Z", "2026-01-05T12:30:00Z");
    addProgramme(s1, "c-starts", "Then", "2026-01-05T12:30:00Z", "2026-01-05T13:00:00Z");
    // A second programme after the current one: channel 1 is expected to list "Then" alone, so
    // this row must not appear.
    addProgramme(s1, "c-starts", "After that", "2026-01-05T13:00:00Z", "2026-01-05T14:00:00Z");
    addProgramme(s1, "c-yesterday", "Old", "2026-01-04T11:00:00Z", "2026-01-04T12:00:00Z");
    // Same guide id under another source, and on air at noon. Only channel 7 may get it; a lookup
    // by guide id alone would mix it into channels 1 and 8.
    addProgramme(QStringLiteral("s2"), "c-starts", "Other source", "2026-01-05T11:00:00Z",
                 "2026-01-05T13:00:00Z");
    // On air at noon too, so channel 5, whose guide id is empty, would pick it up if empty ids
    // were looked up.
    addProgramme(s1, "", "Empty id", "2026-01-05T11:00:00Z", "2026-01-05T13:00:00Z");

    // Channels 1 and 8 share source and guide id, and both must receive the programmes: one lookup
    // result can serve several channels.
    const QList<Channel> input = {
        channel("1", s1, "live", QStringLiteral("c-starts")),
        channel("2", s1, "live", QStringLiteral("c-ends")),
        channel("3", s1, "live", QStringLiteral("c-yesterday")),
        channel("4", s1, "movie", QStringLiteral("c-starts")),
        channel("5", s1, "live", QStringLiteral("")),
        channel("6", s1, "live", std::nullopt),
        channel("7", QStringLiteral("s2"), "live", QStringLiteral("c-starts")),
        channel("8", s1, "live", QStringLiteral("c-starts")),
    };
    const QList<Channel> out = hydrate(input);

    ASSERT_EQ(out.size(), input.size());
    QStringList seen;
    for (const Channel& c : out)
        seen << c.id() + ":" + nowTitle(c) + "/" + nextTitles(c) + (c.epg() ? "" : " (none)");
    // Each entry reads id:now/next. "2:-/Later" is a channel with a guide but nothing on at noon,
    // since its first programme ended at that instant; "3:-/ (none)" has no guide at all.
    EXPECT_EQ(seen, (QStringList{"1:Starts now/Then", "2:-/Later", "3:-/ (none)", "4:-/ (none)",
                                 "5:-/ (none)", "6:-/ (none)", "7:Other source/", "8:Starts now/Then"}));

    // The screens' record of a stored row, created at the hydration's time.
    const EpgProgram& current = *out[0].epg()->currentProgram();
    EXPECT_EQ(current.id(), XmltvParser::programId(s1, QStringLiteral("c-starts"),
                                                   at("2026-01-05T12:00:00Z").toMSecsSinceEpoch()));
    EXPECT_EQ(current.tvgId(), QStringLiteral("c-starts"));
    EXPECT_EQ(current.sourceId(), s1);
    EXPECT_EQ(current.startTime().toSecsSinceEpoch(), at("2026-01-05T12:00:00Z").toSecsSinceEpoch());
    EXPECT_EQ(current.endTime().toSecsSinceEpoch(), at("2026-01-05T12:30:00Z").toSecsSinceEpoch());
    // addProgramme sets neither a category nor an icon, so both stay empty.
    EXPECT_FALSE(current.category());
    EXPECT_FALSE(current.iconUrl());
    EXPECT_EQ(current.createdAt(), m_clock->now());
}

TEST_F(HydrationFixture, ListsWithNothingToAddComeBackAsTheyAre) {
    addProgramme(QStringLiteral("s1"), "other", "Elsewhere", "2026-01-05T11:00:00Z", "2026-01-05T13:00:00Z");
    const QList<Channel> empty;
    EXPECT_TRUE(hydrate(empty).isEmpty());

    const QList<Channel> live = {channel("1", "s1", "live", QStringLiteral("no-guide"))};
    const QList<Channel> out = hydrate(live);
    // Stricter than equality: a rebuilt list with the same channels would compare equal but fail
    // here.
    EXPECT_TRUE(out.isSharedWith(live));
}

TEST(LiveEpgHydration, FilmsAndSeriesNeverReachTheRepository) {
    // A catalogue that cannot open: any query would fail the task.
    QTemporaryDir folder;
    // A regular file stands where the database expects a folder.
    const QString notAFolder = folder.filePath(QStringLiteral("file"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto db = std::make_shared<AppDatabase>(notAFolder);
    LocalEpgRepository repository(db);
    ManualClock clock;
    // Shows first that a query on this repository does throw; without that, the quiet hydration
    // below would prove nothing.
    EXPECT_ANY_THROW(test::waitFor(repository.getNowAndNextBatch({{"s", "t"}}, clock.now())));

    // Three reasons to be left out: two types other than live, and a live channel without a guide
    // id.
    const QList<Channel> vod = {channel("1", "s", "movie", QStringLiteral("t")),
                                channel("2", "s", "series", QStringLiteral("t")),
                                channel("3", "s", "live", std::nullopt)};
    const QList<Channel> out = test::waitFor(hydrateLiveEpg(vod, repository, clock));
    EXPECT_TRUE(out.isSharedWith(vod));
    // A live channel with a guide id does ask, and the failure reaches the caller.
    EXPECT_ANY_THROW(
        test::waitFor(hydrateLiveEpg({channel("4", "s", "live", QStringLiteral("t"))}, repository, clock)));
}

}  // namespace
}  // namespace tavix
