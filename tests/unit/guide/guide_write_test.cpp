// How a parsed guide reaches the catalogue: the bounded hand-over between the
// parse worker and the writer, the guide written as a whole (readers never see
// a part of it, a guide that breaks half-way leaves nothing), a database
// failure keeping the batches written before it, and the several-rows-per-
// statement upsert giving the same rows as one upsert per programme.

#include <gtest/gtest.h>

#include <QHash>
#include <QRandomGenerator>
#include <atomic>
#include <map>
#include <optional>
#include <thread>

#include "core/epg/epg_batch_queue.h"
#include "fakes/guide/xmltv_generator.h"
#include "guide_test_support.h"
#include "message_capture.h"
#include "refresh_test_support.h"

namespace tavix {
namespace {

using fakes::Compression;
using test::MessageCapture;
using test::RefreshFixture;

using test::kGuideSource;

EpgBatchQueue::Batch batchOf(int marker) {
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1767600000, Qt::UTC);
    return {LocalEpgProgramsCompanion::insert(QString::number(marker), kGuideSource, QStringLiteral("c1"),
                                              QStringLiteral("t"), at, at.addSecs(60))};
}

QCoro::Task<std::optional<EpgBatchQueue::Batch>> takeNext(EpgBatchQueue& queue) {
    auto next = queue.next();
    co_return co_await next;
}

TEST(EpgBatchQueue, TheProducerNeverRunsMoreThanTheCapacityAhead) {
    constexpr int kCapacity = 2;
    constexpr int kBatches = 12;
    EpgBatchQueue queue(kCapacity);
    std::atomic<int> pushed{0};
    std::thread producer([&] {
        for (int i = 0; i < kBatches; ++i) {
            ASSERT_TRUE(queue.push(batchOf(i)));
            ++pushed;
        }
        queue.close();
    });
    for (int taken = 1; taken <= kBatches; ++taken) {
        const std::optional<EpgBatchQueue::Batch> batch = test::waitFor(takeNext(queue));
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->front().id.value(), QString::number(taken - 1));
        // A push returns only once there was room for it.
        EXPECT_LE(pushed.load(), taken + kCapacity);
    }
    EXPECT_FALSE(test::waitFor(takeNext(queue)));
    producer.join();
}

TEST(EpgBatchQueue, CancellingReleasesAWaitingProducerAndDropsItsBatch) {
    EpgBatchQueue queue(1);
    std::atomic<bool> firstIn{false};
    std::optional<bool> secondAccepted;
    std::thread producer([&] {
        EXPECT_TRUE(queue.push(batchOf(1)));
        firstIn = true;
        // The queue is full and nobody takes from it.
        secondAccepted = queue.push(batchOf(2));
    });
    while (!firstIn.load())
        std::this_thread::yield();
    queue.cancel();
    producer.join();
    ASSERT_TRUE(secondAccepted);
    EXPECT_FALSE(*secondAccepted);
    EXPECT_FALSE(test::waitFor(takeNext(queue)));
    EXPECT_FALSE(queue.push(batchOf(3)));
}

TEST(EpgBatchQueue, AConsumerWaitingOnAnEmptyQueueIsWokenByTheProducer) {
    EpgBatchQueue queue(4);
    auto waiting = takeNext(queue);
    std::thread producer([&] {
        queue.push(batchOf(7));
        queue.close();
    });
    const std::optional<EpgBatchQueue::Batch> batch = test::waitFor(std::move(waiting));
    producer.join();
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->front().id.value(), QStringLiteral("7"));
    EXPECT_FALSE(test::waitFor(takeNext(queue)));
}

QByteArray generatedGuide(int channels, int perChannel) {
    fakes::XmltvGuideSpec spec;
    spec.channels = channels;
    spec.programmesPerChannel = perChannel;
    return fakes::XmltvGenerator::generate(spec);
}

qint64 storedCount(RefreshFixture& f, const QString& sourceId) {
    return test::waitFor(
               f.m_db->select(QStringLiteral("SELECT COUNT(*) FROM local_epg_programs WHERE source_id = ?"),
                              {sourceId}))
        .front()
        .at(0)
        .toLongLong();
}

// Seeds an older guide of the source that the new one does not overlap.
void seedOldGuide(RefreshFixture& f) {
    f.seed(kGuideSource, QStringLiteral("old"), QStringLiteral("Ancien 1"),
           QStringLiteral("2025-06-01T10:00:00Z"));
    f.seed(kGuideSource, QStringLiteral("old"), QStringLiteral("Ancien 2"),
           QStringLiteral("2025-06-01T11:00:00Z"));
}

const QStringList kOldGuide = {"old|Ancien 1|2025-06-01T10:00:00Z", "old|Ancien 2|2025-06-01T11:00:00Z"};

TEST(GuideWrite, ReadersSeeTheOldGuideUntilTheWholeNewOneIsStored) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    seedOldGuide(f);
    f.m_panel.setGuide(generatedGuide(5, 500), Compression::Gzip);
    std::vector<qint64> written;
    std::vector<QStringList> seenByReaders;
    f.service([&](LocalEpgRefreshService::Dependencies& deps) {
        deps.afterBatch = [&](QString, qint64 rows) -> QCoro::Task<void> {
            written.push_back(rows);
            // A plain read goes to the read-only connection, outside the write.
            auto read = f.m_db->select(
                QStringLiteral("SELECT tvg_id, title, start_time FROM local_epg_programs WHERE source_id = ? "
                               "ORDER BY start_time, tvg_id, title"),
                {kGuideSource});
            const SqlRows result = co_await read;
            QStringList seen;
            for (const SqlRow& row : result) {
                seen << row.at(0).toString() + QLatin1Char('|') + row.at(1).toString() + QLatin1Char('|') +
                            QDateTime::fromSecsSinceEpoch(row.at(2).toLongLong(), Qt::UTC)
                                .toString(Qt::ISODate);
            }
            seenByReaders.push_back(seen);
        };
    });

    f.refresh(kGuideSource, true);

    EXPECT_EQ(written, (std::vector<qint64>{1000, 2000, 2500}));
    ASSERT_EQ(seenByReaders.size(), 3u);
    for (const QStringList& seen : seenByReaders)
        EXPECT_EQ(seen, kOldGuide);
    // The old programmes lie before the new span and are pruned with the
    // same commit.
    EXPECT_EQ(storedCount(f, kGuideSource), 2500);
    EXPECT_TRUE(f.mark(kGuideSource));
}

TEST(GuideWrite, AGuideThatBreaksAfterSeveralBatchesLeavesNothingBehind) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    seedOldGuide(f);
    const QByteArray whole = generatedGuide(5, 500);
    // Cut inside the last channel's programmes: more than two batches are
    // parsed and written before the markup ends unclosed.
    f.m_panel.setGuide(whole.left(whole.size() * 9 / 10));
    int batches = 0;
    f.service([&](LocalEpgRefreshService::Dependencies& deps) {
        deps.afterBatch = [&](QString, qint64) -> QCoro::Task<void> {
            ++batches;
            co_return;
        };
    });
    MessageCapture console;

    f.refresh(kGuideSource, true);

    EXPECT_GE(batches, 2);
    EXPECT_EQ(f.stored(kGuideSource), kOldGuide);
    EXPECT_FALSE(f.mark(kGuideSource));
    EXPECT_EQ(f.m_callbacks, 0);
    EXPECT_EQ(console.linesWith(QStringLiteral("[local_epg_refresh] src-1: XMLTV parse failed: ")).size(), 1)
        << console.joined().toStdString();
}

TEST(GuideWrite, ADatabaseFailureKeepsTheBatchesWrittenBeforeIt) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    seedOldGuide(f);
    // Channel ch3.fr holds programmes 1500 to 1999: the second batch fails
    // half-way, the first stays whole and the third is never written.
    test::waitFor(f.m_db->execute(
        QStringLiteral("CREATE TRIGGER poison BEFORE INSERT ON local_epg_programs WHEN NEW.tvg_id = "
                       "'ch3.fr' BEGIN SELECT RAISE(ABORT, 'poisoned channel'); END")));
    f.m_panel.setGuide(generatedGuide(5, 500), Compression::Xz);
    MessageCapture console;

    f.refresh(kGuideSource, true);

    const SqlRows perChannel = test::waitFor(
        f.m_db->select(QStringLiteral("SELECT tvg_id, COUNT(*) FROM local_epg_programs WHERE source_id = ? "
                                      "GROUP BY tvg_id ORDER BY tvg_id"),
                       {kGuideSource}));
    QStringList counts;
    for (const SqlRow& row : perChannel)
        counts << row.at(0).toString() + QLatin1Char('=') + row.at(1).toString();
    EXPECT_EQ(counts, (QStringList{"ch0.fr=500", "ch1.fr=500", "old=2"}));
    EXPECT_FALSE(f.mark(kGuideSource));
    EXPECT_EQ(f.m_callbacks, 0);
    EXPECT_EQ(console.linesWith(QStringLiteral("src-1: DB write failed: poisoned channel")).size(), 1)
        << console.joined().toStdString();
}

TEST(GuideWrite, AGuideStoredBeforeAWriteThatFailedHalfWayIsWrittenAgain) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    const QByteArray guide = generatedGuide(5, 500);
    f.m_panel.setGuide(guide, Compression::Gzip);
    f.refresh(kGuideSource, true);
    const QStringList stored = f.stored(kGuideSource);

    // The same programmes retitled: the first batch overwrites rows in place,
    // then the write fails on ch3.fr and keeps that batch.
    QByteArray retitled = guide;
    retitled.replace("</title>", " (bis)</title>");
    test::waitFor(f.m_db->execute(
        QStringLiteral("CREATE TRIGGER poison BEFORE INSERT ON local_epg_programs WHEN NEW.tvg_id = "
                       "'ch3.fr' BEGIN SELECT RAISE(ABORT, 'poisoned channel'); END")));
    f.m_panel.setGuide(retitled, Compression::Gzip);
    f.refresh(kGuideSource, true);
    ASSERT_NE(f.stored(kGuideSource), stored);
    ASSERT_EQ(storedCount(f, kGuideSource), qint64(stored.size()));

    test::waitFor(f.m_db->execute(QStringLiteral("DROP TRIGGER poison")));
    f.m_panel.setGuide(guide, Compression::Gzip);
    f.refresh(kGuideSource, true);
    EXPECT_EQ(f.stored(kGuideSource), stored);
}

// One stored row as the model expects it.
struct ModelRow {
    QString tvgId;
    QString title;
    std::optional<QString> description;
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const ModelRow&) const = default;
};

TEST(GuideWrite, UpsertsOfMixedRowsMatchOneUpsertPerProgramme) {
    QTemporaryDir folder;
    auto db = std::make_shared<AppDatabase>(folder.path());
    LocalEpgRepository repository(db);
    QRandomGenerator random(20260105);
    std::map<QString, ModelRow> model;

    // Rounds of calls of every length up to past two statement sizes, over
    // few ids: repeated ids within one call and across calls, and every
    // description state (absent, null, text) in runs of any length.
    for (int round = 0; round < 12; ++round) {
        const int count = round == 0 ? 1 : int(random.bounded(1, 90));
        std::vector<LocalEpgProgramsCompanion> call;
        for (int i = 0; i < count; ++i) {
            const QString id = QStringLiteral("id-%1").arg(random.bounded(40));
            const qint64 start = 1767600000 + qint64(random.bounded(1000)) * 60;
            const QString title = QStringLiteral("Titre é %1-%2").arg(round).arg(i);
            LocalEpgProgramsCompanion row = LocalEpgProgramsCompanion::insert(
                id, kGuideSource, QStringLiteral("c%1").arg(random.bounded(3)), title,
                QDateTime::fromSecsSinceEpoch(start), QDateTime::fromSecsSinceEpoch(start + 1800));
            ModelRow expected{row.tvgId.value(), title, std::nullopt, start, start + 1800};
            const auto stored = model.find(id);
            switch (random.bounded(3)) {
                case 0:  // absent: a stored description stays
                    if (stored != model.end())
                        expected.description = stored->second.description;
                    break;
                case 1:
                    row.description = std::optional<QString>();
                    break;
                default:
                    row.description = std::optional<QString>(QStringLiteral("Desc %1-%2").arg(round).arg(i));
                    expected.description = row.description.value();
                    break;
            }
            model[id] = expected;
            call.push_back(std::move(row));
        }
        test::waitFor(repository.bulkUpsert(std::move(call)));
    }

    const SqlRows rows = test::waitFor(db->select(QStringLiteral(
        "SELECT id, tvg_id, title, description, start_time, end_time FROM local_epg_programs ORDER BY id")));
    std::map<QString, ModelRow> stored;
    for (const SqlRow& row : rows) {
        stored[row.at(0).toString()] =
            ModelRow{row.at(1).toString(), row.at(2).toString(),
                     row.at(3).isNull() ? std::nullopt : std::optional<QString>(row.at(3).toString()),
                     row.at(4).toLongLong(), row.at(5).toLongLong()};
    }
    EXPECT_EQ(stored.size(), model.size());
    for (const auto& [id, expected] : model) {
        const auto found = stored.find(id);
        ASSERT_NE(found, stored.end()) << id.toStdString();
        EXPECT_EQ(found->second, expected) << id.toStdString();
    }
}

}  // namespace
}  // namespace tavix
