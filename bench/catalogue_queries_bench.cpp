// Read paths of the catalogue over a generated 300k-row catalogue (three
// sources, films, series and live channels, accented names): a name search,
// a grouped browse page of 60 and a live category page of 60. Targets: search
// p95 <= 10 ms, browse page <= 30 ms, live category page <= 20 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "base/text/search_fold.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"

namespace {

constexpr int kRows = 300000;
const QStringList kSources{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")};
const QStringList kWords{QStringLiteral("Amélie"), QStringLiteral("Château"), QStringLiteral("Noël"),
                         QStringLiteral("Straße"), QStringLiteral("Œuvre"),   QStringLiteral("Sport"),
                         QStringLiteral("Niño"),   QStringLiteral("Crème"),   QStringLiteral("Forêt"),
                         QStringLiteral("Matrix"), QStringLiteral("Night"),   QStringLiteral("Ocean")};
const QStringList kQualities{QStringLiteral("4K"), QStringLiteral("FHD"), QStringLiteral("HD"),
                             QStringLiteral("SD"), QString()};

struct Catalogue {
    QTemporaryDir folder;
    std::shared_ptr<tavix::AppDatabase> db = std::make_shared<tavix::AppDatabase>(folder.path());
    tavix::LocalChannelRepository repo{db};
};

Catalogue& catalogue() {
    static Catalogue* built = [] {
        auto* c = new Catalogue;
        tavix::SqlBatch batch;
        for (int i = 0; i < kRows; ++i) {
            const QString source = kSources[i % 3];
            const int kind = i % 10;
            const QString type = kind < 5   ? QStringLiteral("movie")
                                 : kind < 8 ? QStringLiteral("series")
                                            : QStringLiteral("live");
            const QString name = QStringLiteral("%1 %2 %3")
                                     .arg(kWords[i % kWords.size()], kWords[(i / 7) % kWords.size()])
                                     .arg(i / 3 % 20000);
            const QString id = QStringLiteral("c%1").arg(i);
            auto row = tavix::LocalChannelsCompanion::insert(id, source, id, type, name, name, i);
            row.searchName = tavix::searchFold(name);
            row.quality = kQualities[i % kQualities.size()];
            row.year = 1980 + i % 45;
            if (type != QLatin1String("live"))
                row.tmdbId = (i / 3) % 60000;  // the same title in each source
            else
                row.liveGroupKey = tavix::searchFold(name);
            row.addedAt = QDateTime::fromSecsSinceEpoch(1700000000 + i);
            batch.insert(c->db->localChannels(), row);
            if (type == QLatin1String("live"))
                batch.insert(c->db->localChannelCategories(), tavix::LocalChannelCategoriesCompanion::insert(
                                                                  id, source + QStringLiteral("-live")));
        }
        QCoro::waitFor(c->db->batch(std::move(batch)));
        QCoro::waitFor(c->db->analyzeTables());
        return c;
    }();
    return *built;
}

void reportP95(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["p95_ms"] = samples[static_cast<size_t>(samples.size() * 0.95)];
}

template <typename Work>
void measure(benchmark::State& state, Work work) {
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    reportP95(state, samples);
}

void BM_NameSearch(benchmark::State& state) {
    Catalogue& c = catalogue();
    const QStringList queries{QStringLiteral("amélie"), QStringLiteral("chateau noel"),
                              QStringLiteral("stra"), QStringLiteral("oeuvre 12"), QStringLiteral("sp")};
    int n = 0;
    measure(state, [&] {
        auto rows = QCoro::waitFor(
            c.repo.searchByName(std::nullopt, queries[n++ % queries.size()], kSources, std::nullopt));
        benchmark::DoNotOptimize(rows.size());
    });
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond);

void BM_GroupedBrowsePage(benchmark::State& state) {
    Catalogue& c = catalogue();
    int page = 0;
    measure(state, [&] {
        auto rows = QCoro::waitFor(
            c.repo.browseLocalCatalogue(std::nullopt, (page++ % 5) * 60, kSources, QStringLiteral("movie")));
        benchmark::DoNotOptimize(rows.size());
    });
}
BENCHMARK(BM_GroupedBrowsePage)->Unit(benchmark::kMillisecond);

void BM_LiveCategoryPage(benchmark::State& state) {
    Catalogue& c = catalogue();
    int page = 0;
    measure(state, [&] {
        auto rows =
            QCoro::waitFor(c.repo.findLiveCategoryGrouped(QStringLiteral("s1-live"), (page++ % 5) * 60));
        benchmark::DoNotOptimize(rows.size());
    });
}
BENCHMARK(BM_LiveCategoryPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Results come back through the event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
