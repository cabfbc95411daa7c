// The TV guide's grid over a real catalogue file: 2,500 live channels in one
// category with 7 days of 30-minute programmes (840,000 rows, titles from
// XmltvGenerator, written by the guide writer). Targets: one windowed batch
// of 30 rows <= 5 ms; a walk row by row through all rows, then the window
// shifted across the 7 days, keeps the loaded programme lists within the
// loader's bound; the cells of a row for one frame are cheap.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <Qt>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/time/local_time_zone.h"
#include "core/epg/xmltv_parser.h"
#include "core/guide/guide_key_navigator.h"
#include "core/guide/guide_programme_loader.h"
#include "core/guide/guide_rows_model.h"
#include "core/guide/guide_window.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_epg_repository.h"
#include "fakes/guide/xmltv_generator.h"
#include "fakes/time/manual_clock.h"

namespace {

constexpr int kChannels = 2500;
constexpr int kDays = 7;
constexpr int kPerChannel = kDays * 48;
const QString kSource = QStringLiteral("bench-src");
const QDateTime kFirstStart(QDate(2026, 1, 5), QTime(0, 0), Qt::UTC);

struct GuideCatalogue {
    QTemporaryDir folder;
    std::shared_ptr<tavix::AppDatabase> db = std::make_shared<tavix::AppDatabase>(folder.path());
    std::shared_ptr<tavix::LocalEpgRepository> epg = std::make_shared<tavix::LocalEpgRepository>(db);
    QList<tavix::Channel> channels;
};

GuideCatalogue& catalogue() {
    static GuideCatalogue* built = [] {
        auto* c = new GuideCatalogue;
        for (int channel = 0; channel < kChannels; ++channel) {
            const QString tvg = tavix::fakes::XmltvGenerator::channelId(channel);
            std::vector<tavix::LocalEpgProgramsCompanion> rows;
            rows.reserve(kPerChannel);
            for (int p = 0; p < kPerChannel; ++p) {
                const QDateTime start = kFirstStart.addSecs(qint64(p) * 1800);
                rows.push_back(tavix::LocalEpgProgramsCompanion::insert(
                    tavix::XmltvParser::programId(kSource, tvg, start.toMSecsSinceEpoch()), kSource, tvg,
                    tavix::fakes::XmltvGenerator::title(channel, p, true), start, start.addSecs(1800)));
            }
            QCoro::waitFor(c->epg->bulkUpsert(std::move(rows)));
            tavix::Channel::Details details;
            details.tvgId = tvg;
            c->channels.append(tavix::Channel(
                QStringLiteral("live-%1").arg(channel), kSource, QStringLiteral("Channel %1").arg(channel),
                QStringLiteral("http://s/%1").arg(channel), QStringLiteral("live"), kFirstStart, details));
        }
        return c;
    }();
    return *built;
}

long maxRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// One windowed read of 30 rows (10 asked, 10 of margin on each side), each
// time on rows the loader has not read yet.
void BM_GuideWindowedBatch30(benchmark::State& state) {
    GuideCatalogue& c = catalogue();
    auto clock = std::make_shared<tavix::ManualClock>(kFirstStart.addDays(3).addSecs(600));
    tavix::GuideWindow window(clock);
    tavix::GuideProgrammeLoader loader(c.epg, clock);
    loader.setChannels(c.channels);
    int first = 10;
    for (auto _ : state) {
        const bool changed = QCoro::waitFor(loader.load(first, first + 9, window.end()));
        benchmark::DoNotOptimize(changed);
        first += 30;
        if (first + 20 >= kChannels) {
            state.PauseTiming();
            loader.reset();
            first = 10;
            state.ResumeTiming();
        }
    }
    state.counters["rows_per_batch"] = 30;
}
BENCHMARK(BM_GuideWindowedBatch30)->Unit(benchmark::kMillisecond);

// The cells of one row for a frame: the window's programmes placed in pixels.
void BM_GuideRowCells(benchmark::State& state) {
    GuideCatalogue& c = catalogue();
    auto clock = std::make_shared<tavix::ManualClock>(kFirstStart.addDays(3).addSecs(600));
    tavix::GuideWindow window(clock);
    tavix::GuideProgrammeLoader loader(c.epg, clock);
    loader.setChannels(c.channels);
    QCoro::waitFor(loader.load(0, 20, window.end()));
    tavix::GuideRowsModel rows({&window, [&](int row) { return loader.programsOf(row); },
                                [] {
                                    return std::pair{0, std::optional<QString>()};
                                },
                                QStringLiteral("en")});
    rows.setChannels(c.channels);
    rows.setTimelineWidth(1499);
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows.cellsOf(row));
        row = (row + 1) % 20;
    }
}
BENCHMARK(BM_GuideRowCells)->Unit(benchmark::kMicrosecond);

// Row by row through all 2,500 rows (what key repeat does), loading the rows
// in view (15) as the view follows, then the window shifted 30 minutes at a
// time across the 7 days. Reports the loaded-row high-water mark (bounded by
// the loader, whatever the channel count) and the memory growth.
void BM_GuideWalk(benchmark::State& state) {
    GuideCatalogue& c = catalogue();
    for (auto _ : state) {
        auto clock = std::make_shared<tavix::ManualClock>(kFirstStart.addSecs(600));
        tavix::GuideWindow window(clock);
        tavix::GuideProgrammeLoader loader(c.epg, clock);
        loader.setChannels(c.channels);
        tavix::GuideKeyNavigator::Callbacks callbacks;
        tavix::GuideKeyNavigator navigator(clock, window, callbacks);
        navigator.setRows(kChannels, false, [&](int row) { return loader.programsOf(row); });
        QCoro::waitFor(loader.load(0, 14, window.end()));
        const long startMb = maxRssMb();
        int highWater = 0;
        for (int row = 1; row < kChannels; ++row) {
            navigator.rowFocused(row);
            const int top = std::max(0, row - 7);
            QCoro::waitFor(loader.load(top, top + 14, window.end()));
            highWater = std::max(highWater, loader.loadedRowCount());
        }
        for (int shift = 0; shift < kDays * 48 - 4; ++shift) {
            navigator.handleKey(Qt::Key_Right, true, false);
            QCoro::waitFor(loader.load(kChannels - 15, kChannels - 1, window.end()));
            highWater = std::max(highWater, loader.loadedRowCount());
        }
        state.counters["loaded_rows_high_water"] = highWater;
        state.counters["loaded_rows_bound"] = tavix::GuideProgrammeLoader::rowBound(0, 14);
        state.counters["rss_growth_mb"] = double(maxRssMb() - startMb);
        state.counters["rows_per_s"] =
            benchmark::Counter(kChannels, benchmark::Counter::kIsIterationInvariantRate);
    }
}
BENCHMARK(BM_GuideWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    catalogue();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
