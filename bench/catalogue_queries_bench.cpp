// Read paths of the catalogue over a generated 300k-row catalogue (three
// sources, films, series and live channels, accented names): a name search,
// a grouped browse page of 60 and a live category page of 60. Targets: search
// p95 <= 10 ms, browse page <= 30 ms, live category page <= 20 ms.
//
// Every source also has 40 categories of each type with its films, series and
// live channels spread over them, a quarter of the films and series rated for
// adults. What the catalogue screens read, measured through the code they
// use: a category page of 60 (films and series with and without a kids age,
// a live category, a live category merged from one category of each source)
// p95 <= 30 ms; the catalogue of one type over the three sources (30
// categories per source, 15 rows each) p95 <= 100 ms.
//
// A film's detail page: its page record and its copies in the three sources,
// backend answers excluded, p95 <= 30 ms together.
//
// The browse grid of films at pages 1 and 50, through the code the grid
// uses: unfiltered (the local catalogue grouped by title) p95 <= 30 ms; a
// filtered page's 60 backend ids resolved to the profile's copies p95 <= 10 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "base/text/search_fold.h"
#include "base/time/clock.h"
#include "base/time/local_time_zone.h"
#include "core/catalogue/browse_fetch.h"
#include "core/catalogue/catalogue_builder.h"
#include "core/catalogue/category_page_fetch.h"
#include "core/detail/channel_detail_loader.h"
#include "core/detail/quality_variant_lists.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_epg_repository.h"

#include "bench_catalogue.h"

namespace {

using namespace tavix_bench;

void reportP95(benchmark::State& state, std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["p95_ms"] = samples[static_cast<size_t>(samples.size() * 0.95)];
}

struct NothingUntimed {};

// Times `work` once per iteration; `untimed`, when given, runs before it,
// outside the timing and the samples.
template <typename Work, typename Untimed = NothingUntimed>
void measure(benchmark::State& state, Work work, Untimed untimed = {}) {
    std::vector<double> samples;
    for (auto _ : state) {
        if constexpr (!std::is_same_v<Untimed, NothingUntimed>) {
            state.PauseTiming();
            untimed();
            state.ResumeTiming();
        }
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

// The first page after any commit (a sync, a TMDB match): the film groups
// are measured again before the page is read. The commit is not timed.
void BM_GroupedBrowsePageAfterCommit(benchmark::State& state) {
    Catalogue& c = catalogue();
    measure(
        state,
        [&] {
            auto rows = QCoro::waitFor(
                c.repo.browseLocalCatalogue(std::nullopt, 0, kSources, QStringLiteral("movie")));
            benchmark::DoNotOptimize(rows.size());
        },
        [&] {
            QCoro::waitFor(c.db->execute(QStringLiteral(
                "UPDATE local_categories SET display_order = display_order WHERE id = 's1-movie-0'")));
        });
}
BENCHMARK(BM_GroupedBrowsePageAfterCommit)->Unit(benchmark::kMillisecond);

// Page N of the unfiltered film grid, as the browse holder fetches it.
void BM_FilteredBrowsePage(benchmark::State& state) {
    Catalogue& c = catalogue();
    tavix::BrowseReaders readers;
    readers.channels = c.channels;
    readers.epg = c.epg;
    readers.clock = c.clock;
    readers.hiddenChannelIds = []() -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); };
    readers.sourceIds = []() -> QCoro::Task<QStringList> { co_return QStringList(kSources); };
    const tavix::BrowseFilter films = tavix::BrowseFilter().copyWith(QStringLiteral("movie"));
    const int page = int(state.range(0));
    measure(state, [&] {
        auto result = QCoro::waitFor(tavix::fetchBrowsePage(readers, films, QStringLiteral("movie"), page, {},
                                                            std::make_shared<tavix::BrowseServerPaging>()));
        if (result.channels.size() != 60)
            state.SkipWithError("a browse page of the bench holds fewer than 60 titles");
    });
}
BENCHMARK(BM_FilteredBrowsePage)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// The 60 TMDB ids of a filtered page (films of page N) resolved to the
// profile's best copies.
void BM_BrowseByTmdbIds60(benchmark::State& state) {
    Catalogue& c = catalogue();
    QList<qint64> ids;
    // Row 30 k is a film whose TMDB id is 10 k.
    for (int k = 0; k < 60; ++k)
        ids.append(10 * ((state.range(0) - 1) * 60 + k));
    measure(state, [&] {
        auto rows = QCoro::waitFor(c.repo.browseByTmdbIds(ids, QStringLiteral("movie"), kSources));
        if (rows.size() != 60)
            state.SkipWithError("a filtered page of the bench resolves fewer than 60 titles");
    });
}
BENCHMARK(BM_BrowseByTmdbIds60)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// Rows 30 to 32 are one film in each source (the same TMDB id); the detail
// answers at once, so what is measured is the catalogue's part.
void BM_FilmDetailWithCopies(benchmark::State& state) {
    Catalogue& c = catalogue();
    tavix::ChannelDetailReaders readers;
    readers.channels = c.channels;
    readers.clock = c.clock;
    readers.scope = []() -> QCoro::Task<tavix::UserStateScope> {
        co_return tavix::UserStateScope{kSources, {}};
    };
    readers.resolveTmdb = [](tavix::LocalChannel) -> QCoro::Task<std::optional<qint64>> {
        co_return std::nullopt;
    };
    readers.detail = [](tavix::DetailKey) -> QCoro::Task<QJsonObject> { co_return QJsonObject(); };
    int n = 0;
    measure(state, [&] {
        const QString id = QStringLiteral("c%1").arg(30 + 30 * (n++ % 100));
        // Through an optional: the page record has no empty state to wait into.
        auto page = QCoro::waitFor([&]() -> QCoro::Task<std::optional<tavix::ChannelDetail>> {
            co_return co_await tavix::loadChannelDetail(readers, id);
        }());
        auto copies =
            QCoro::waitFor(tavix::channelQualityVariants(*c.channels, *c.categories, id, kSources, {}, {}));
        benchmark::DoNotOptimize(page->channel.id());
        if (copies.variants.size() < 2)
            state.SkipWithError("a film of the bench has fewer than three copies");
    });
}
BENCHMARK(BM_FilmDetailWithCopies)->Unit(benchmark::kMillisecond);

void BM_LiveCategoryPage(benchmark::State& state) {
    Catalogue& c = catalogue();
    int page = 0;
    measure(state, [&] {
        auto rows = QCoro::waitFor(
            c.repo.findLiveCategoryGrouped(QStringLiteral("s1-live"), (page++ % 5) * 60, kSources));
        benchmark::DoNotOptimize(rows.size());
    });
}
BENCHMARK(BM_LiveCategoryPage)->Unit(benchmark::kMillisecond);

// A page far down the same 20,000-channel category: the walk to it passes
// every earlier channel.
void BM_LiveCategoryPageDeep(benchmark::State& state) {
    Catalogue& c = catalogue();
    const int offset = int(state.range(0));
    measure(state, [&] {
        auto rows =
            QCoro::waitFor(c.repo.findLiveCategoryGrouped(QStringLiteral("s1-live"), offset, kSources));
        if (rows.size() != 60)
            state.SkipWithError("a deep live page of the bench holds fewer than 60 channels");
    });
}
BENCHMARK(BM_LiveCategoryPageDeep)->Arg(5000)->Arg(19000)->Unit(benchmark::kMillisecond);

tavix::CategoryPageReaders pageReaders(Catalogue& c, std::optional<qint64> kidsAge) {
    tavix::CategoryPageReaders readers;
    readers.channels = c.channels;
    readers.categories = c.categories;
    readers.epg = c.epg;
    readers.clock = c.clock;
    readers.hiddenCategoryLocalIds = []() -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); };
    readers.hiddenChannelIds = []() -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); };
    readers.sourceIds = []() -> QCoro::Task<QStringList> { co_return kSources; };
    readers.kidsAge = kidsAge;
    return readers;
}

// Pages 1 to 5 in turn of one category of the second source; arguments: the
// type (0 movie, 1 series, 2 live) and the kids age (0: none).
void BM_CategoryPage(benchmark::State& state) {
    Catalogue& c = catalogue();
    const QString type = kTypes[int(state.range(0))];
    const std::optional<qint64> kidsAge =
        state.range(1) > 0 ? std::optional<qint64>(state.range(1)) : std::nullopt;
    const tavix::CategoryPageReaders readers = pageReaders(c, kidsAge);
    int page = 0;
    int shown = 0;
    measure(state, [&] {
        auto fetched = QCoro::waitFor(tavix::fetchCategoryPage(
            readers, categoryId(QStringLiteral("s2"), type, 7), type, page++ % 5 + 1));
        shown = int(fetched.channels.size());
        benchmark::DoNotOptimize(fetched.total);
    });
    state.counters["rows"] = shown;
}
BENCHMARK(BM_CategoryPage)
    ->ArgNames({"type", "kids"})
    ->Args({0, 0})
    ->Args({0, 8})
    ->Args({1, 0})
    ->Args({1, 8})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

// The screen's page of the 20,000-channel live category, as the category
// page fetches it: the page, the count of its groups and the guide's now and
// next, pages 1 to 5 in turn.
void BM_LiveCategoryScreenPage(benchmark::State& state) {
    Catalogue& c = catalogue();
    const tavix::CategoryPageReaders readers = pageReaders(c, std::nullopt);
    int page = 0;
    measure(state, [&] {
        auto fetched = QCoro::waitFor(tavix::fetchCategoryPage(readers, QStringLiteral("s1-live"),
                                                               QStringLiteral("live"), page++ % 5 + 1));
        if (fetched.channels.size() != 60)
            state.SkipWithError("a page of the bench's live category holds fewer than 60 channels");
    });
}
BENCHMARK(BM_LiveCategoryScreenPage)->Unit(benchmark::kMillisecond);

// Pages 1 to 3 in turn of the live category merged from the fifth live
// category of each source; page 1 counts the groups.
void BM_MergedLiveCategoryPage(benchmark::State& state) {
    Catalogue& c = catalogue();
    const tavix::CategoryPageReaders readers = pageReaders(c, std::nullopt);
    QStringList members;
    for (const QString& source : kSources)
        members << categoryId(source, QStringLiteral("live"), 4);
    auto total = std::make_shared<qint64>(0);
    int page = 0;
    measure(state, [&] {
        auto fetched =
            QCoro::waitFor(tavix::fetchMergedLiveCategoryPage(readers, members, page++ % 3 + 1, total));
        benchmark::DoNotOptimize(fetched.channels.size());
    });
}
BENCHMARK(BM_MergedLiveCategoryPage)->Unit(benchmark::kMillisecond);

// The catalogue of one type (0 movie, 1 series, 2 live) over the three
// sources: 30 categories each with their first 15 rows; the kids age second.
void BM_TypeCatalogue(benchmark::State& state) {
    Catalogue& c = catalogue();
    const QString type = kTypes[int(state.range(0))];
    tavix::CatalogueScope scope;
    scope.sourceIds = kSources;
    if (state.range(1) > 0)
        scope.kidsAge = state.range(1);
    const tavix::CatalogueReaders readers{c.categories.get(), c.channels.get(), c.epg.get(), c.clock.get()};
    int categories = 0;
    measure(state, [&] {
        auto built =
            QCoro::waitFor(tavix::catalogueForType(readers, scope, type, tavix::kInitialCategoryBatch));
        categories = int(built.size());
        benchmark::DoNotOptimize(built.size());
    });
    state.counters["categories"] = categories;
}
BENCHMARK(BM_TypeCatalogue)
    ->ArgNames({"type", "kids"})
    ->Args({0, 0})
    ->Args({0, 8})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond);

// The same first 15 rows of the 30 first film categories of each source, read
// the way the type catalogue read them before the links carried their
// channels' listing positions: every link of each category ranked by a
// window. Kept beside the above so one run shows both.
void BM_TypeCatalogueRankingEveryLink(benchmark::State& state) {
    Catalogue& c = catalogue();
    qint64 rows = 0;
    measure(state, [&] {
        rows = 0;
        for (const QString& source : kSources) {
            auto ranked = QCoro::waitFor(c.db->select(
                QStringLiteral(
                    "WITH ranked AS (SELECT c.rowid AS _row, lcc.category_id AS _cat_id, ROW_NUMBER() OVER "
                    "(PARTITION BY lcc.category_id ORDER BY c.source_order ASC, c.id ASC) AS rn FROM (SELECT "
                    "id "
                    "FROM local_categories WHERE source_id = ?1 AND type = 'movie' ORDER BY display_order "
                    "ASC, "
                    "name ASC LIMIT 30) chosen CROSS JOIN local_channel_categories lcc ON lcc.category_id = "
                    "chosen.id CROSS JOIN local_channels c ON c.id = lcc.channel_id WHERE c.source_id = ?1 "
                    "AND "
                    "c.type = 'movie') SELECT c.*, ranked._cat_id AS _cat_id, ranked.rn AS rn FROM ranked "
                    "CROSS "
                    "JOIN local_channels c ON c.rowid = ranked._row WHERE ranked.rn <= 15 ORDER BY "
                    "ranked._cat_id, ranked.rn"),
                {source}));
            rows += qint64(ranked.size());
        }
    });
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_TypeCatalogueRankingEveryLink)->Unit(benchmark::kMillisecond);

// Floors for the two above on a loaded machine: one round trip to the
// database thread, and the links of the 30 first film categories of each
// source counted from their index alone (what any ranking of them reads
// before it looks at a single row).
void BM_FloorDatabaseRoundTrip(benchmark::State& state) {
    Catalogue& c = catalogue();
    measure(state, [&] {
        auto rows = QCoro::waitFor(c.db->select(QStringLiteral("SELECT 1")));
        benchmark::DoNotOptimize(rows.size());
    });
}
BENCHMARK(BM_FloorDatabaseRoundTrip)->Unit(benchmark::kMillisecond);

void BM_FloorCategoryLinks(benchmark::State& state) {
    Catalogue& c = catalogue();
    measure(state, [&] {
        for (const QString& source : kSources) {
            auto rows = QCoro::waitFor(c.db->select(
                QStringLiteral(
                    "SELECT COUNT(*) FROM local_channel_categories WHERE category_id IN (SELECT id FROM "
                    "local_categories WHERE source_id = ?1 AND type = 'movie' ORDER BY display_order, "
                    "name LIMIT 30)"),
                {source}));
            benchmark::DoNotOptimize(rows.size());
        }
    });
}
BENCHMARK(BM_FloorCategoryLinks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // Results come back through the event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The catalogue is a few hundred megabytes: its folder goes with it.
    dropCatalogue();
    return 0;
}
