// The guide grid's windowed programme loader over a real catalogue file:
// what a load reads (from the programme on air to two hours past the
// window), growth at the end when the window moves on, the bound on kept
// rows (the rows in view plus the margin, also when loads overlap), and a
// fresh read after a reset.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <future>
#include <memory>

#include "core/epg/xmltv_parser.h"
#include "core/guide/guide_programme_loader.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_epg_repository.h"
#include "fakes/time/manual_clock.h"
#include "wait_for.h"

namespace tavix {
namespace guide_programme_loader_test {

const QString kSource = QStringLiteral("src-g");

QDateTime utc(int hour, int minute) {
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute), Qt::UTC);
}

Channel row(int index, bool withGuide = true, int guideIndex = -1) {
    Channel::Details details;
    if (withGuide)
        details.tvgId = QStringLiteral("tvg%1").arg(guideIndex >= 0 ? guideIndex : index);
    return Channel(QStringLiteral("ch%1").arg(index), kSource, QStringLiteral("Channel %1").arg(index),
                   QStringLiteral("http://s/%1").arg(index), QStringLiteral("live"), utc(0, 0), details);
}

QStringList titles(const QList<EpgProgram>& programs) {
    QStringList out;
    for (const EpgProgram& p : programs)
        out << p.title();
    return out;
}

class GuideLoader : public testing::Test {
protected:
    void SetUp() override {
        // Half-hour programmes 10:00-20:00 on four guide channels.
        std::vector<LocalEpgProgramsCompanion> rows;
        for (int channel = 0; channel < 4; ++channel) {
            const QString tvg = QStringLiteral("tvg%1").arg(channel);
            for (QDateTime start = utc(10, 0); start < utc(20, 0); start = start.addSecs(1800)) {
                rows.push_back(LocalEpgProgramsCompanion::insert(
                    XmltvParser::programId(kSource, tvg, start.toMSecsSinceEpoch()), kSource, tvg,
                    start.toUTC().toString(QStringLiteral("HH:mm")), start, start.addSecs(1800)));
            }
        }
        test::waitFor(m_repository->bulkUpsert(std::move(rows)));
    }

    bool load(int first, int last, const QDateTime& windowEnd) {
        return test::waitFor(m_loader.load(first, last, windowEnd));
    }

    QTemporaryDir m_folder;
    std::shared_ptr<AppDatabase> m_db = std::make_shared<AppDatabase>(m_folder.path());
    std::shared_ptr<LocalEpgRepository> m_repository = std::make_shared<LocalEpgRepository>(m_db);
    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>(utc(14, 40));
    GuideProgrammeLoader m_loader{m_repository, m_clock};
};

TEST_F(GuideLoader, ReadsFromTheProgrammeOnAirToTwoHoursPastTheWindow) {
    m_loader.setChannels({row(0), row(1, false)});
    // Window 14:30-16:30: programmes up to 18:30.
    EXPECT_TRUE(load(0, 1, utc(16, 30)));
    EXPECT_EQ(titles(m_loader.programsOf(0)),
              (QStringList{"14:30", "15:00", "15:30", "16:00", "16:30", "17:00", "17:30", "18:00"}));
    // A row without a guide id is loaded as empty, and asks nothing.
    EXPECT_TRUE(m_loader.programsOf(1).isEmpty());
    EXPECT_TRUE(m_loader.isLoaded(1));
    // Loading the same range again reads nothing.
    EXPECT_FALSE(load(0, 1, utc(16, 30)));
}

TEST_F(GuideLoader, GrowsOnlyAtTheEndWhenTheWindowMovesOn) {
    m_loader.setChannels({row(0)});
    load(0, 0, utc(16, 30));
    const QStringList before = titles(m_loader.programsOf(0));
    // Time passes; the window is shifted twice: the list keeps its start.
    m_clock->advance(std::chrono::minutes(40));
    EXPECT_TRUE(load(0, 0, utc(17, 30)));
    const QStringList after = titles(m_loader.programsOf(0));
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after.mid(0, before.size()), before);
    EXPECT_EQ(after.mid(before.size()), (QStringList{"18:30", "19:00"}));
}

TEST_F(GuideLoader, KeepsAtMostTheBoundOfRows) {
    QList<Channel> many;
    for (int i = 0; i < 400; ++i)
        many.append(row(i % 4));
    m_loader.setChannels(many);
    for (int first = 0; first < 400; first += 30) {
        load(first, first + 12, utc(16, 30));
        EXPECT_LE(m_loader.loadedRowCount(), GuideProgrammeLoader::rowBound(first, first + 12));
        EXPECT_TRUE(m_loader.isLoaded(first));
        EXPECT_TRUE(m_loader.isLoaded(std::min(first + 12, 399)));
    }
    // The rows far behind were let go; their own (empty) guide data remains.
    EXPECT_FALSE(m_loader.isLoaded(0));
    EXPECT_TRUE(m_loader.programsOf(0).isEmpty());
}

TEST_F(GuideLoader, KeepsOnlyTheRowsInViewPlusTheMarginWhateverTheChannelCount) {
    // Row by row to the end with 13 rows in view, then the window moved on
    // across the day: the rows kept never exceed the view plus the margin.
    for (const int count : {60, 400, 2000}) {
        SCOPED_TRACE(count);
        QList<Channel> many;
        for (int i = 0; i < count; ++i)
            many.append(row(i % 4));
        m_loader.setChannels(many);
        int most = 0;
        for (int first = 0; first + 12 < count; first += 7) {
            load(first, first + 12, utc(16, 30));
            most = std::max(most, m_loader.loadedRowCount());
        }
        for (QDateTime end = utc(16, 30); end < utc(20, 0); end = end.addSecs(1800)) {
            load(count - 13, count - 1, end);
            most = std::max(most, m_loader.loadedRowCount());
        }
        EXPECT_LE(most, GuideProgrammeLoader::rowBound(0, 12));
        EXPECT_TRUE(m_loader.isLoaded(count - 1));
        EXPECT_FALSE(m_loader.isLoaded(count - 14 - GuideProgrammeLoader::kMargin));
    }
}

TEST_F(GuideLoader, ALoadFinishingAfterANewerOneKeepsOnlyTheNewerRows) {
    QList<Channel> many;
    for (int i = 0; i < 300; ++i)
        many.append(row(i % 4));
    m_loader.setChannels(many);
    // Keys repeat faster than the reads: the view has moved on before the
    // first read answers.
    auto older = m_loader.load(0, 12, utc(16, 30));
    auto newer = m_loader.load(200, 212, utc(16, 30));
    static_cast<void>(test::waitFor(std::move(older)));
    EXPECT_TRUE(test::waitFor(std::move(newer)));
    EXPECT_FALSE(m_loader.isLoaded(0));
    EXPECT_FALSE(m_loader.isLoaded(12));
    EXPECT_TRUE(m_loader.isLoaded(200));
    EXPECT_TRUE(m_loader.isLoaded(212));
    EXPECT_EQ(m_loader.loadedRowCount(), GuideProgrammeLoader::rowBound(200, 212));
    EXPECT_EQ(titles(m_loader.programsOf(205)).first(), "14:30");
}

TEST_F(GuideLoader, ResetReadsTheGuideAgainFromNow) {
    m_loader.setChannels({row(2)});
    load(0, 0, utc(16, 30));
    ASSERT_EQ(titles(m_loader.programsOf(0)).first(), "14:30");

    // The guide was refreshed with new titles, and time moved on.
    test::waitFor(m_repository->bulkUpsert({LocalEpgProgramsCompanion::insert(
        XmltvParser::programId(kSource, "tvg2", utc(15, 0).toMSecsSinceEpoch()), kSource, "tvg2", "News",
        utc(15, 0), utc(15, 30))}));
    m_clock->advance(std::chrono::minutes(30));
    m_loader.reset();
    EXPECT_FALSE(m_loader.isLoaded(0));
    // Until the new read lands the row still shows what it showed: a key
    // pressed meanwhile must find the programmes on screen, not none.
    EXPECT_EQ(titles(m_loader.programsOf(0)).mid(0, 2), (QStringList{"14:30", "15:00"}));
    EXPECT_TRUE(load(0, 0, utc(17, 0)));
    EXPECT_TRUE(m_loader.isLoaded(0));
    EXPECT_EQ(titles(m_loader.programsOf(0)).mid(0, 2), (QStringList{"News", "15:30"}));
}

TEST_F(GuideLoader, NewRowsKeepTheProgrammesOfTheChannelsThatStayAtTheirIndex) {
    Channel renamed = row(1).copyWith({.name = QStringLiteral("Channel 1 HD")});
    const Channel otherGuideId = row(2, true, 3);
    const struct {
        const char* what;
        QList<Channel> next;
        QList<bool> kept;  // per row of the first list: 0, 1, 2
    } cases[] = {
        {"the same channels in a new list", {row(0), row(1), row(2)}, {true, true, true}},
        {"a channel renamed keeps its guide", {row(0), renamed, row(2)}, {true, true, true}},
        {"another guide id at an index", {row(0), row(1), otherGuideId}, {true, true, false}},
        {"rows moved up one", {row(1), row(2)}, {false, false, false}},
        {"a shorter list", {row(0)}, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_loader.setChannels({row(0), row(1), row(2)});
        load(0, 2, utc(16, 30));
        m_loader.setChannels(c.next);
        for (int index = 0; index < c.kept.size(); ++index) {
            SCOPED_TRACE(index);
            const bool shown = index < c.next.size() && !m_loader.programsOf(index).isEmpty();
            EXPECT_EQ(shown, c.kept[index]);
            EXPECT_FALSE(m_loader.isLoaded(index));
        }
        // The next load reads every row of the new list again.
        EXPECT_TRUE(load(0, int(c.next.size()) - 1, utc(16, 30)));
        for (int index = 0; index < c.next.size(); ++index)
            EXPECT_EQ(titles(m_loader.programsOf(index)).first(), "14:30");
    }
}

TEST_F(GuideLoader, ALoadOvertakenByNewRowsChangesNothing) {
    m_loader.setChannels({row(0)});
    // The reader is held until the rows have changed: a read answering at
    // once would finish the load before it is overtaken.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto holding = m_db->runOnReader<int>([released](SqliteConnection&) {
        released.wait();
        return 0;
    });
    auto pending = m_loader.load(0, 0, utc(16, 30));
    m_loader.setChannels({row(3), row(1)});
    release.set_value();
    EXPECT_FALSE(test::waitFor(std::move(pending)));
    test::waitFor(std::move(holding));
    EXPECT_EQ(m_loader.loadedRowCount(), 0);
}

}  // namespace guide_programme_loader_test
}  // namespace tavix
