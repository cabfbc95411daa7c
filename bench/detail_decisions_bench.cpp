// Cost of the detail page's play decisions, recomputed on every rebuild of
// the page: the series button's choice, label and chained launch map over a
// series of 1,000 episodes with 20 watched and 3 copies; the heap the shared
// episode chain takes per episode at several series lengths (it should stay
// flat: the chain is linear in episodes); and the version box's items for
// 30 copies. Targets: choice, label and launch map <= 1 ms median; items for
// 30 copies <= 1 ms median.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDateTime>

#include "core/detail/play_decisions.h"
#include "core/detail/quality_selector_items.h"
#include "core/detail/series_play_choice.h"

namespace {

using namespace tavix;

// Builds a series whose ids are season * 10000 + episode, so season 4 episode 20 is "40020" and
// lasts 1520 s. The series benchmark's progress record repeats those two values by hand and must
// follow any change here. Ids stay unique while a season has fewer than 10,000 episodes.
QList<EpisodeSeason> benchSeries(int seasons, int perSeason) {
    QList<EpisodeSeason> list;
    for (int s = 1; s <= seasons; ++s) {
        EpisodeSeason season;
        season.seasonNumber = s;
        for (int n = 1; n <= perSeason; ++n) {
            EpisodeDetail e;
            e.id = QString::number(s * 10000 + n);
            e.title = QStringLiteral("Episode %1 of season %2").arg(n).arg(s);
            e.seasonNumber = s;
            e.episodeNumber = n;
            e.streamUrl = QStringLiteral("http://panel.example:8080/series/user/pass/%1.mkv").arg(e.id);
            e.durationSeconds = 1500 + n;
            e.durationLabel = QStringLiteral("25min");
            season.episodes.append(e);
        }
        list.append(season);
    }
    return list;
}

// Source and category follow from the index, so copies spread over three sources and four
// categories; copy 5 belongs to source-2 and category 1.
QualityVariant benchCopy(int i, const QString& quality, std::optional<QString> tag) {
    QualityVariant copy;
    copy.channelId = QStringLiteral("copy-%1").arg(i);
    copy.sourceId = QStringLiteral("source-%1").arg(i % 3);
    copy.quality = quality;
    copy.name = QStringLiteral("The Long Show");
    copy.rawName = QStringLiteral("|FR| The Long Show %1 %2").arg(quality, tag.value_or(QString()));
    // The tag is moved only here, after the raw name above has read it; the other order would
    // build that name from a moved-from value.
    copy.languageTag = std::move(tag);
    copy.categoryNames = {QStringLiteral("|FR| Séries %1").arg(i % 4)};
    copy.streamUrl = QStringLiteral("http://panel.example/series/u/p/%1").arg(i);
    return copy;
}

// One iteration times all four decisions together, as a rebuild of the page needs them. The
// series, watched set, record and copies are built before the loop and stay out of the figure.
void BM_SeriesChoiceLabelAndLaunchMapOf1000Episodes(benchmark::State& state) {
    const QList<EpisodeSeason> seasons = benchSeries(10, 100);
    QSet<QString> watched;
    for (int n = 1; n <= 20; ++n)
        watched.insert(QStringLiteral("4:%1").arg(n));
    // The record points at the last of the 20 watched episodes, 30 s before its end, so the choice
    // is made at the edge between resuming an episode and going on to the next.
    const ChannelProgress record({.progressSeconds = 1490,
                                  .durationSeconds = 1520,
                                  .lastEpisodeId = QStringLiteral("40020"),
                                  .lastSeason = 4,
                                  .lastEpisode = 20,
                                  .watchedEpisodeCount = 20,
                                  .totalEpisodeCount = 1000});
    const QList<QualityVariant> copies{benchCopy(1, "1080p", "VF"), benchCopy(2, "4K HDR", "VOSTFR"),
                                       benchCopy(3, "720p", std::nullopt)};
    const std::optional<QString> preferred = QStringLiteral("1080p");
    for (auto _ : state) {
        const auto choice = chooseSeriesEpisode(seasons, watched, record);
        benchmark::DoNotOptimize(choice->label());
        // The choice is dereferenced unchecked, so the series above must always yield an episode.
        benchmark::DoNotOptimize(seriesLaunchMap(seasons, *choice, QStringLiteral("page")));
        benchmark::DoNotOptimize(copiesForEpisodeLookup(copies, preferred));
        benchmark::DoNotOptimize(resumePointerDue(*choice, record, watched, 1000, QStringLiteral("page")));
    }
}
// Results are printed in microseconds, so the 1 ms target reads as 1000.
BENCHMARK(BM_SeriesChoiceLabelAndLaunchMapOf1000Episodes)->Unit(benchmark::kMicrosecond);

// Heap bytes the chain of a series holds, per episode.
void BM_EpisodeChainHeapPerEpisode(benchmark::State& state) {
    const int episodes = int(state.range(0));
    // Lengths must be multiples of 50: 1000 gives 20 seasons of 50, but 275 would build only 250
    // episodes and still divide the heap by 275.
    const QList<EpisodeSeason> seasons = benchSeries(episodes / 50, 50);
    double perEpisode = 0;
    for (auto _ : state) {
        // The series already exists at this reading, so its own allocations are not counted. The
        // figure is glibc's count of allocated bytes for the whole process, so nothing else should
        // allocate between the two readings.
        const size_t before = mallinfo2().uordblks;
        auto chain = episodeChainOf(seasons, QStringLiteral("page"));
        // Every link of a launch map points into the same chain.
        benchmark::DoNotOptimize(EpisodeChain::launchMap(chain, chain->size() / 2));
        // The launch map was a temporary and is gone by now, while the chain is still held, so the
        // difference is what the chain keeps.
        const size_t after = mallinfo2().uordblks;
        perEpisode = double(after - before) / double(episodes);
        benchmark::DoNotOptimize(chain);
    }
    // Each iteration overwrites the value, so the last one is reported.
    state.counters["heap_bytes_per_episode"] = perEpisode;
}
BENCHMARK(BM_EpisodeChainHeapPerEpisode)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Quality, tag, source and category together repeat every 12 copies: 0, 12 and 24 differ only in
// channel id and stream address, so the builder also meets near-identical copies.
void BM_SelectorItemsOf30Copies(benchmark::State& state) {
    static const char* const qualities[] = {"4K HDR", "1080p", "720p", "SD", "HEVC", "4K"};
    static const char* const tags[] = {"VF", "VOSTFR", "MULTI", ""};
    QList<QualityVariant> copies;
    for (int i = 0; i < 30; ++i) {
        const QString tag = QString::fromLatin1(tags[i % 4]);
        copies.append(benchCopy(i, QString::fromLatin1(qualities[i % 6]),
                                tag.isEmpty() ? std::nullopt : std::optional<QString>(tag)));
    }
    // Only two of the three sources have a display name here; the ten copies of source-2 go in
    // without one.
    const QualitySelectorInput input{OwnCopy{QStringLiteral("1080p"),
                                             QStringLiteral("The Long Show"),
                                             std::nullopt,
                                             {},
                                             "The Long Show 1080p"},
                                     QStringLiteral("source-0"),
                                     copies,
                                     {{"source-0", "Alpha"}, {"source-1", "Beta"}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(buildQualitySelectorItems(input));
}
BENCHMARK(BM_SelectorItemsOf30Copies)->Unit(benchmark::kMicrosecond);

}  // namespace

// The stock main creates no Qt application object, so code measured here must not depend on an
// event loop.
BENCHMARK_MAIN();
