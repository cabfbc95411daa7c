// Cost of the catalogue database's typed layer: a bulk write through one
// batch (the triggers keep the full-text index in step row by row), a prefix
// search over the full-text index, and the round trip of one small read
// through the database thread.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "base/time/local_time_zone.h"
#include "data/local/app_database.h"

namespace {

tavix::LocalChannelsCompanion channel(int i) {
    const QString id = QStringLiteral("ch-%1").arg(i);
    auto companion = tavix::LocalChannelsCompanion::insert(id, QStringLiteral("s1"), QString::number(i),
                                                           QStringLiteral("movie"), id, id, i);
    companion.searchName = QStringLiteral("title number %1 arte").arg(i);
    companion.year = 1990 + i % 30;
    return companion;
}

tavix::SqlBatch channels(tavix::AppDatabase& db, int count) {
    tavix::SqlBatch batch;
    for (int i = 0; i < count; ++i)
        batch.insert(db.localChannels(), channel(i));
    return batch;
}

void BM_BatchInsertChannels(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto db = std::make_unique<tavix::AppDatabase>(folder.path());
        QCoro::waitFor(db->select(QStringLiteral("SELECT 1")));
        tavix::SqlBatch batch = channels(*db, count);
        state.ResumeTiming();
        QCoro::waitFor(db->batch(std::move(batch)));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BatchInsertChannels)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PrefixSearch(benchmark::State& state) {
    QTemporaryDir folder;
    tavix::AppDatabase db(folder.path());
    QCoro::waitFor(db.batch(channels(db, 20000)));
    for (auto _ : state) {
        auto rows = QCoro::waitFor(db.select(
            QStringLiteral(
                "SELECT c.* FROM local_channels_fts f JOIN local_channels c ON c.rowid = f.rowid WHERE "
                "local_channels_fts MATCH ? ORDER BY bm25(local_channels_fts) LIMIT 60"),
            {QStringLiteral("numb* 12*")}));
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_PrefixSearch)->Unit(benchmark::kMicrosecond);

void BM_SmallReadRoundTrip(benchmark::State& state) {
    QTemporaryDir folder;
    tavix::AppDatabase db(folder.path());
    QCoro::waitFor(db.select(QStringLiteral("SELECT 1")));
    for (auto _ : state) {
        auto rows = QCoro::waitFor(db.select(QStringLiteral("SELECT count(*) FROM local_account_state")));
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_SmallReadRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // Results come back through the event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
