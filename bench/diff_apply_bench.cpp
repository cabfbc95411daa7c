// Channel diff apply against its physical floor: a plain bulk insert of the
// same rows on the same connection (no triggers, one prepared single-row
// statement in one transaction) plus one full-text rebuild.
//
// Cases: 200k rows into an empty catalogue, and a 200k-row re-sync of a full
// catalogue in which 5% of the rows are new (and 5% vanished).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "base/time/local_time_zone.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/sql/sqlite_connection.h"

namespace {

// Each list has this many rows, and the rows/s counters and the 5% shift are worked out from it,
// so one change here keeps them in step.
constexpr int kRows = 200000;

// Builds a row purely from its number, so the same i gives the same name, type, year and URL in
// any list; only the id changes with the prefix. For i = 21 the name ends in "cinéma" (21 % 7 is
// 0), the type is live (21 % 3 is 0) and the year is 2011.
tavix::LocalChannelsCompanion channel(int i, const QString& idPrefix) {
    const QString name = QStringLiteral("Título número %1 %2").arg(i).arg(i % 7 ? "arte" : "cinéma");
    auto companion = tavix::LocalChannelsCompanion::insert(
        idPrefix + QString::number(i), QStringLiteral("s1"), QString::number(i),
        i % 3 ? QStringLiteral("movie") : QStringLiteral("live"), name, name, i);
    // These three are optionals that the plain insert further down dereferences without a check,
    // so every row must have them set.
    companion.searchName = std::optional<QString>(name.toLower());
    companion.year = std::optional<qint64>(1990 + i % 30);
    companion.streamUrl = std::optional<QString>(QStringLiteral("http://example.invalid/%1.mkv").arg(i));
    return companion;
}

// Covers the numbers from first up to, but not including, first + kRows: catalogue(10000, "b")
// gives b10000 to b209999.
std::vector<tavix::LocalChannelsCompanion> catalogue(int first, const QString& idPrefix) {
    std::vector<tavix::LocalChannelsCompanion> rows;
    rows.reserve(kRows);
    for (int i = first; i < first + kRows; ++i)
        rows.push_back(channel(i, idPrefix));
    return rows;
}

// A new database in its own temporary folder. Member order matters: the folder must exist before
// the database takes its path, and it is destroyed last, after the repository and this handle on
// the database. The constructor waits for a trivial query, so the database has already answered
// once before the clock runs.
struct Fresh {
    QTemporaryDir folder;
    std::shared_ptr<tavix::AppDatabase> db = std::make_shared<tavix::AppDatabase>(folder.path());
    tavix::LocalChannelRepository repository{db};
    Fresh() { QCoro::waitFor(db->select(QStringLiteral("SELECT 1"))); }
};

void BM_DiffApplyIntoEmpty(benchmark::State& state) {
    // Built once, outside the loop, so generating the rows is not measured.
    const auto rows = catalogue(0, QStringLiteral("a"));
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Fresh>();
        state.ResumeTiming();
        QCoro::waitFor(fresh->repository.diffApply(rows, QStringLiteral("s1")));
        state.PauseTiming();
        // Torn down while the clock is paused, which keeps destroying the database and deleting
        // its folder out of the result.
        fresh.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the total by the elapsed time: three iterations make 600,000 rows, so 6
    // seconds in all would show 100,000 rows/s.
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
// Real time is used because this thread mostly waits for the apply, and its own CPU time would
// miss work done on another thread.
BENCHMARK(BM_DiffApplyIntoEmpty)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DiffApplyResyncFivePercent(benchmark::State& state) {
    const auto first = catalogue(0, QStringLiteral("a"));
    // Shifted by 5%: the first 5% vanish, as many new ones arrive.
    const auto second = catalogue(kRows / 20, QStringLiteral("b"));
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Fresh>();
        // Fills the catalogue while the clock is paused, so only the second apply is measured.
        QCoro::waitFor(fresh->repository.diffApply(first, QStringLiteral("s1")));
        state.ResumeTiming();
        // The lists share the numbers 10000 to 199999, which is 190,000 rows; 0 to 9999 are gone
        // and 200000 to 209999 are new. The shared rows carry ids with another prefix but
        // otherwise the same content.
        QCoro::waitFor(fresh->repository.diffApply(second, QStringLiteral("s1")));
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DiffApplyResyncFivePercent)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The floor: the same rows, one prepared statement, one transaction, one
// full-text rebuild.
void BM_PlainBulkInsertPlusFtsRebuild(benchmark::State& state) {
    // Held through a shared pointer because the work is stored in a std::function, which may be
    // copied; a copy then shares the 200,000 rows instead of duplicating them.
    const auto rows =
        std::make_shared<const std::vector<tavix::LocalChannelsCompanion>>(catalogue(0, QStringLiteral("a")));
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Fresh>();
        state.ResumeTiming();
        std::function<void(tavix::SqliteConnection&)> work = [rows](tavix::SqliteConnection& connection) {
            // Without one enclosing transaction, SQLite would commit after every single insert.
            connection.execute(QStringLiteral("BEGIN"));
            // With the triggers gone, the inserts leave the full-text table alone and it is filled
            // once at the end. They are not recreated, since the database is thrown away after the
            // iteration.
            for (const QString& trigger :
                 {QStringLiteral("local_channels_fts_ai"), QStringLiteral("local_channels_fts_ad"),
                  QStringLiteral("local_channels_fts_au")})
                connection.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + trigger);
            const QString sql = QStringLiteral(
                "INSERT INTO local_channels (id, source_id, source_local_ref, xtream_id, type, raw_name, "
                "cleaned_name, search_name, live_group_key, year, quality, source_poster_url, source_rating, "
                "tmdb_id, tmdb_validated_at, source_order, tvg_id, stream_url, container_extension, "
                "tv_archive, "
                "tv_archive_duration, added_at, created_at, updated_at) VALUES "
                "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
            for (const auto& row : *rows) {
                // Values are matched to the columns above by position alone, so a column added or
                // moved there needs the same change here.
                connection.execute(sql, {row.id.value(),
                                         row.sourceId.value(),
                                         row.sourceLocalRef.value(),
                                         QVariant(),
                                         row.type.value(),
                                         row.rawName.value(),
                                         row.cleanedName.value(),
                                         *row.searchName.value(),
                                         QVariant(),
                                         *row.year.value(),
                                         QString(""),
                                         QVariant(),
                                         QVariant(),
                                         QVariant(),
                                         QVariant(),
                                         row.sourceOrder.value(),
                                         QVariant(),
                                         *row.streamUrl.value(),
                                         QVariant(),
                                         0,
                                         0,
                                         QVariant(),
                                         qint64(1),
                                         qint64(1)});
            }
            connection.execute(QStringLiteral("DELETE FROM local_channels_fts"));
            // Reuses each channel's rowid, so an index entry and its channel row share the same
            // key.
            connection.execute(
                QStringLiteral("INSERT INTO local_channels_fts(rowid, channel_id, search_name) "
                               "SELECT rowid, id, search_name FROM local_channels WHERE "
                               "search_name IS NOT NULL"));
            // Inside the measured work, so the cost of committing counts towards the floor.
            connection.execute(QStringLiteral("COMMIT"));
        };
        QCoro::waitFor(fresh->db->runOnWriter<void>(work));
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainBulkInsertPlusFtsRebuild)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Drops every Qt message, warnings included; the benchmark table is not printed through Qt and
// still appears.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    // The apply's per-step console lines would drown the table.
    qInstallMessageHandler(quiet);
    // Removes the flags it recognises from argv, so whatever the next check finds is a mistyped or
    // unknown option and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
