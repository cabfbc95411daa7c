// The data side of the home's first paint over the 300k-row bench catalogue:
// each feed computed by its holder in a fresh container (no cached answer,
// no stored popular list) against a FakeBackend on 127.0.0.1, the feeds'
// fixed waits (2 s before popular, 3 s before coming soon) stepped over on a
// ManualClock. Targets: popular (films and series, 20 titles each resolved in
// the three sources), recommendations (30 TMDB ids), coming soon (20 ids,
// half of them held), new content and both recently-added rows, each
// p95 <= 50 ms; all of them computed together p95 <= 200 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "base/time/local_time_zone.h"
#include "core/api/cache/cache_service.h"
#include "core/auth/token_storage.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_catalogue_routes.h"
#include "fakes/backend/fake_home_feed_routes.h"
#include "fakes/time/manual_clock.h"
#include "models/profile.h"
#include "models/source.h"
#include "providers/cache_providers.h"
#include "providers/catalogue_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/home_feed_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

#include "bench_catalogue.h"

namespace {

using namespace tavix_bench;
using std::chrono::milliseconds;

// The longest of the feeds' fixed waits; timers due within it are stepped
// over, the client's timeouts (10 s and more) never are.
constexpr std::chrono::seconds kLongestFeedWait{3};
// A feed still loading after this long (real time) is stuck.
constexpr qint64 kGiveUpMs = 20000;
// Just after the newest row of the bench catalogue was added.
constexpr qint64 kBenchNowSeconds = 1700000000 + kRows + 3600;

// A film t = 10k is held by rows 30k .. 30k + 2, a series t = 10k + 2 by rows
// 30k + 6 and 30k + 7 (see bench_catalogue.h).
qint64 heldFilm(int k) {
    return 10LL * k;
}
qint64 heldSeries(int k) {
    return 10LL * k + 2;
}

QJsonObject announced(int n, qint64 tmdbId) {
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("coming_soon_%1").arg(tmdbId)},
                       {QStringLiteral("source_id"), QString()},
                       {QStringLiteral("name"), QStringLiteral("Soon %1").arg(n)},
                       {QStringLiteral("type"), QStringLiteral("movie")},
                       {QStringLiteral("created_at"), QStringLiteral("2023-11-14T00:00:00Z")},
                       {QStringLiteral("tmdb_id"), tmdbId}};
}

// The backend, the signed-in profile and its feeds, shared by every run.
struct FeedWorld {
    std::shared_ptr<tavix::ManualClock> clock =
        std::make_shared<tavix::ManualClock>(QDateTime::fromSecsSinceEpoch(kBenchNowSeconds, Qt::UTC));
    tavix::fakes::FakeBackend backend{clock};
    tavix::fakes::FakeCatalogueRoutes catalogueRoutes{backend};
    tavix::fakes::FakeHomeFeedRoutes feeds{backend};
    std::shared_ptr<tavix::MemorySecureStore> secrets = std::make_shared<tavix::MemorySecureStore>();
    QString profileId;
    QList<tavix::Source> sources;

    FeedWorld() {
        if (!backend.start())
            qFatal("the fake backend cannot listen");
        const QString account =
            backend.addAccount(QStringLiteral("bench@example.com"), QStringLiteral("pw-1"));
        profileId = backend.addProfile(account, QStringLiteral("Bench"));
        const auto tokens = backend.issueTokens(account);
        QCoro::waitFor(
            secrets->write(QString::fromLatin1(tavix::TokenStorage::kAccessToken), tokens.accessToken));
        QCoro::waitFor(
            secrets->write(QString::fromLatin1(tavix::TokenStorage::kRefreshToken), tokens.refreshToken));
        for (const QString& id : kSources) {
            sources.append(tavix::Source::fromJson(QJsonObject{{"id", id},
                                                               {"user_id", account},
                                                               {"name", id},
                                                               {"url", "http://provider.invalid/" + id},
                                                               {"is_active", true},
                                                               {"created_at", "2023-11-01T00:00:00Z"}}));
        }

        QJsonArray films;
        QJsonArray series;
        for (int k = 1; k <= 20; ++k) {
            films.append(tavix::fakes::FakeHomeFeedRoutes::popularItem(heldFilm(k), "movie",
                                                                       QStringLiteral("Film %1").arg(k)));
            series.append(tavix::fakes::FakeHomeFeedRoutes::popularItem(heldSeries(k), "series",
                                                                        QStringLiteral("Series %1").arg(k)));
        }
        feeds.setPopular(profileId, QStringLiteral("movie"), films);
        feeds.setPopular(profileId, QStringLiteral("series"), series);
        QJsonArray recommended;
        for (int k = 21; k <= 50; ++k) {
            const bool film = k <= 40;
            recommended.append(QJsonObject{{"tmdb_id", film ? heldFilm(k) : heldSeries(k)},
                                           {"type", film ? "movie" : "series"},
                                           {"title", QStringLiteral("Pick %1").arg(k)}});
        }
        feeds.setRecommendations(profileId, recommended);
        QJsonArray soon;
        for (int n = 0; n < 20; ++n)
            soon.append(announced(n, n % 2 == 0 ? heldFilm(51 + n) : 90000 + n));
        feeds.setComingSoon(profileId, soon);
    }
};

FeedWorld& world() {
    static FeedWorld* built = new FeedWorld;
    return *built;
}

// One fresh app state over the shared catalogue and backend.
struct FeedRun {
    QTemporaryDir folder;
    std::shared_ptr<tavix::CacheService> cache;
    std::unique_ptr<tavix::ProviderContainer> container;

    FeedRun() {
        FeedWorld& w = world();
        tavix::AppConfig config;
        config.backendUrl = w.backend.apiBaseUrl();
        config.dataDir = folder.filePath(QStringLiteral("data"));
        config.configDir = folder.filePath(QStringLiteral("config"));
        cache = std::make_shared<tavix::CacheService>(config.dataDir, w.backend.apiBaseUrl(), w.clock);
        QCoro::waitFor(cache->init());
        const QString profileId = w.profileId;
        const QList<tavix::Source> sources = w.sources;
        std::vector<tavix::ProviderOverride> overrides{
            tavix::appConfigProvider.overrideWithValue(config),
            tavix::preferenceStoreProvider.overrideWithValue(
                std::make_shared<tavix::MemoryPreferenceStore>()),
            tavix::secureStoreProvider.overrideWithValue(w.secrets),
            tavix::appDatabaseProvider.overrideWithValue(catalogue().db),
            tavix::cacheServiceProvider.overrideWithValue(cache),
            tavix::currentProfileProvider.overrideWith(
                [profileId](tavix::Ref&) -> QCoro::Task<tavix::Profile> {
                    co_return tavix::Profile::fromJson(QJsonObject{
                        {"id", profileId}, {"name", "Bench"}, {"created_at", "2023-11-01T00:00:00Z"}});
                }),
            tavix::sourcesProvider.overrideWith(
                [sources](tavix::Ref&) -> QCoro::Task<QList<tavix::Source>> { co_return sources; }),
        };
        container = std::make_unique<tavix::ProviderContainer>(w.clock, std::move(overrides));
        // A home shows once the profile and its sources are known.
        while (container->read(tavix::currentProfileProvider).isLoading() ||
               container->read(tavix::sourcesProvider).isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    ~FeedRun() {
        container.reset();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
};

using FeedHolder = const tavix::Provider<QList<tavix::Channel>>*;

// Starts the holders and runs the event loop, stepping the clock over the
// fixed waits, until none of them is loading; false when one failed or came
// out smaller than `minimum`.
bool computeFeeds(tavix::ProviderContainer& container, const std::vector<FeedHolder>& holders, int minimum) {
    tavix::ManualClock& clock = *world().clock;
    const auto loading = [&] {
        return std::any_of(holders.begin(), holders.end(),
                           [&](FeedHolder holder) { return container.read(*holder).isLoading(); });
    };
    QElapsedTimer deadline;
    deadline.start();
    while (loading()) {
        if (deadline.elapsed() > kGiveUpMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const milliseconds due = clock.nextDueIn();
        if (due >= milliseconds::zero() && due <= kLongestFeedWait)
            clock.advance(due);
    }
    return std::all_of(holders.begin(), holders.end(), [&](FeedHolder holder) {
        const auto state = container.read(*holder);
        return state.hasValue() && !state.hasError() && state.value().size() >= minimum;
    });
}

void measureFeeds(benchmark::State& state, const std::vector<FeedHolder>& holders, int minimum) {
    catalogue();
    world();
    std::vector<double> samples;
    for (auto _ : state) {
        state.PauseTiming();
        FeedRun run;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const bool complete = computeFeeds(*run.container, holders, minimum);
        samples.push_back(timer.nsecsElapsed() / 1e6);
        state.PauseTiming();
        if (!complete) {
            state.SkipWithError("a feed failed or resolved fewer titles than the bench expects");
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["p95_ms"] = samples[static_cast<size_t>(samples.size() * 0.95)];
}

void BM_PopularBothTypes(benchmark::State& state) {
    measureFeeds(state, {&tavix::popularMoviesProvider, &tavix::popularSeriesProvider}, 20);
}
BENCHMARK(BM_PopularBothTypes)->Unit(benchmark::kMillisecond)->Iterations(30);

// The floor under popular: the bare catalogue statements that resolve its 40
// titles (one per type, the ids bound in an IN list), no request, no holder.
void BM_PopularLookupsAlone(benchmark::State& state) {
    tavix_bench::Catalogue& c = catalogue();
    const auto lookup = [&c](const QString& type, qint64 (*held)(int)) {
        tavix::SqlArgs args{type};
        QStringList marks;
        for (int k = 1; k <= 20; ++k) {
            args.append(held(k));
            marks << QStringLiteral("?");
        }
        for (const QString& source : kSources)
            args.append(source);
        const QString clause = QStringLiteral("WHERE type = ? AND tmdb_id IN (%1) AND source_id IN (?,?,?)")
                                   .arg(marks.join(','));
        return QCoro::waitFor(c.db->selectRows(c.db->localChannels(), clause, args)).size();
    };
    std::vector<double> samples;
    size_t rows = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        rows = lookup(QStringLiteral("movie"), heldFilm) + lookup(QStringLiteral("series"), heldSeries);
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["p95_ms"] = samples[static_cast<size_t>(samples.size() * 0.95)];
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PopularLookupsAlone)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_Recommendations(benchmark::State& state) {
    measureFeeds(state, {&tavix::recommendationsProvider}, 30);
}
BENCHMARK(BM_Recommendations)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ComingSoon(benchmark::State& state) {
    measureFeeds(state, {&tavix::comingSoonProvider}, 10);
}
BENCHMARK(BM_ComingSoon)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_NewContent(benchmark::State& state) {
    measureFeeds(state, {&tavix::newContentProvider}, 1);
}
BENCHMARK(BM_NewContent)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_RecentlyAddedBothTypes(benchmark::State& state) {
    measureFeeds(state, {&tavix::recentlyAddedMoviesProvider, &tavix::recentlyAddedSeriesProvider}, 1);
}
BENCHMARK(BM_RecentlyAddedBothTypes)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_AllFeedsTogether(benchmark::State& state) {
    measureFeeds(state,
                 {&tavix::popularMoviesProvider, &tavix::popularSeriesProvider,
                  &tavix::recommendationsProvider, &tavix::comingSoonProvider, &tavix::newContentProvider,
                  &tavix::recentlyAddedMoviesProvider, &tavix::recentlyAddedSeriesProvider},
                 1);
}
BENCHMARK(BM_AllFeedsTogether)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // Results come back through the event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dropCatalogue();
    return 0;
}
