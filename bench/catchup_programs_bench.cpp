// The replay list of one channel: 14 days of local guide (672 programmes of
// 30 minutes) merged with a panel listing of 500 entries on loopback, each
// with its catch-up address. Target: the whole list within 80 ms of the
// panel's answer, with the account already cached (no backend request per
// programme). Reported: the time of a whole load and the panel's share.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "base/time/clock.h"
#include "base/time/local_time_zone.h"
#include "core/api/http_client.h"
#include "core/catchup/catchup_programs_loader.h"
#include "core/xtream/xtream_url_builder.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_epg_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "data/local/tables/local_channels_companion.h"
#include "data/local/tables/local_epg_programs_companion.h"
#include "fakes/http/fake_http_server.h"
#include "fakes/xtream/fake_xtream_panel.h"

namespace {

using namespace tavix;

// The fixture is one channel with everything a replay load reads: its row and two weeks of guide
// in a temporary database, a panel that lists its programmes, and a backend that hands out the
// panel account. Both benchmarks share it, one timing the whole load and the other the panel
// request alone, so the difference is the cost of reading and merging. Members are built in
// declaration order and destroyed in reverse, so the folder exists before the database opens in it
// and outlives it.
struct Rig {
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(folder.path());
    fakes::FakeXtreamPanel panel{QStringLiteral("bench"), QStringLiteral("secret")};
    fakes::FakeHttpServer backend;
    std::shared_ptr<Clock> clock = systemClock();
    std::shared_ptr<XtreamUrlBuilder> urls;
    std::unique_ptr<CatchupProgramsLoader> loader;
    qint64 backendRequests() const { return backend.requests().size(); }

    Rig() {
        panel.start();
        backend.start();
        // The host is read only after the panel has started. The route keeps its own copy of this
        // object, since it stays registered after the constructor's locals are gone.
        const QJsonObject account{
            {"xtream_host", panel.host()}, {"xtream_username", "bench"}, {"xtream_password", "secret"}};
        backend.route(
            "GET", QStringLiteral("/api/profiles/p1/sources/s1/credentials"),
            [account](const fakes::RecordedRequest&) { return fakes::FakeResponse::json(account); });
        HttpClientOptions options;
        options.baseUrl = backend.url(QStringLiteral("/api")).toString();
        options.clock = clock;
        auto http = std::make_shared<HttpClient>(options);
        urls = std::make_shared<XtreamUrlBuilder>(
            http, std::make_shared<LocalSourceSyncStateRepository>(database), clock);

        // Three values tie the fixture together: 501 is the stream the panel lists, bench.tv is
        // the guide's channel, and the 14 archive days span the guide written below. Changing one
        // alone leaves the load with less to merge.
        auto row = LocalChannelsCompanion::insert("c1", "s1", "c1", "live", "Raw", "Channel", 1);
        row.xtreamId = std::optional<qint64>(501);
        row.tvgId = std::optional<QString>(QStringLiteral("bench.tv"));
        row.tvArchive = true;
        row.tvArchiveDuration = 14;
        QCoro::waitFor(database->insert(database->localChannels(), row));

        // The time is read once, so guide and listing share one grid: 672 programmes of 1800 s
        // make exactly 14 * 86400 s, and the last one ends at this moment.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 first = now - 14 * 86400;
        std::vector<LocalEpgProgramsCompanion> guide;
        for (int i = 0; i < 672; ++i) {
            const qint64 start = first + qint64(i) * 1800;
            guide.push_back(LocalEpgProgramsCompanion::insert(
                QStringLiteral("g%1").arg(i), "s1", "bench.tv", QStringLiteral("Guide %1").arg(i),
                QDateTime::fromSecsSinceEpoch(start), QDateTime::fromSecsSinceEpoch(start + 1800)));
        }
        LocalEpgRepository epg(database);
        QCoro::waitFor(epg.bulkUpsert(guide));

        // 500 listed programmes over the last days, half of them at the local
        // guide's minutes, so the merge replaces as well as adds.
        QJsonArray listing;
        for (int i = 0; i < 500; ++i) {
            // Even entries start on a guide minute and odd ones 600 s earlier. Entry 0 starts at
            // now - 502 * 1800, as guide programme 170 does; entry 1 starts ten minutes before
            // guide programme 171. The last entry ends 4200 s ago, so every listed programme is
            // over.
            const qint64 start = now - qint64(500 - i) * 1800 - (i % 2) * 600 - 3600;
            // Texts in base64 and times as strings of seconds are the form an Xtream panel answers
            // in.
            listing.append(QJsonObject{
                {"id", QString::number(i)},
                {"title", QString::fromLatin1(QStringLiteral("Panel %1").arg(i).toUtf8().toBase64())},
                {"description", QString::fromLatin1(QByteArray("A description").toBase64())},
                {"start_timestamp", QString::number(start)},
                {"stop_timestamp", QString::number(start + 1800)}});
        }
        panel.setListing("501", listing);

        // The loader takes the same URL builder that is warmed just below; with a builder of its
        // own it would not share that cached account.
        loader = std::make_unique<CatchupProgramsLoader>(
            CatchupProgramsLoader::Dependencies{std::make_shared<LocalChannelRepository>(database),
                                                std::make_shared<LocalEpgRepository>(database), urls, clock});
        // The account is cached before the runs.
        QCoro::waitFor(urls->getCredentials(QStringLiteral("p1"), QStringLiteral("s1")));
    }
};

// Built on the first call, which comes from a benchmark and so after main has created the
// application object. Both benchmarks call it before their loop, which keeps the setup out of the
// timings.
Rig& rig() {
    static Rig instance;
    return instance;
}

void BM_CatchupProgramsLoad(benchmark::State& state) {
    Rig& r = rig();
    // The setup has already asked the backend for the account, so only the growth from here on
    // belongs to the runs.
    const qint64 backendBefore = r.backendRequests();
    size_t programmes = 0;
    for (auto _ : state) {
        const CatchupProgramsResult result =
            QCoro::waitFor(r.loader->load(QStringLiteral("p1"), QStringLiteral("c1")));
        programmes = result.programs.size();
        benchmark::DoNotOptimize(programmes);
    }
    state.counters["programmes"] = double(programmes);
    // This is the total over all the runs, not a figure per run; 0 means that no load went back to
    // the backend.
    state.counters["backend_requests"] = double(r.backendRequests() - backendBefore);
}
// Real time is what counts here, because the main thread's CPU time would leave out the waits for
// the panel.
BENCHMARK(BM_CatchupProgramsLoad)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The panel's answer alone (request on loopback), to subtract from the above.
void BM_CatchupPanelRequestAlone(benchmark::State& state) {
    Rig& r = rig();
    for (auto _ : state) {
        // The account comes from the builder warmed in the fixture, so this adds a cache lookup to
        // the timing rather than a backend request.
        auto answer = QCoro::waitFor(r.urls->getCredentials(QStringLiteral("p1"), QStringLiteral("s1")));
        HttpClientOptions options;
        // The client is built inside the loop, so its construction counts towards the panel's
        // share. The body is received but not parsed.
        HttpClient client(options);
        RequestOptions request;
        request.query.addQueryItem("username", "bench");
        request.query.addQueryItem("password", "secret");
        request.query.addQueryItem("action", "get_simple_data_table");
        request.query.addQueryItem("stream_id", "501");
        auto response = QCoro::waitFor(client.get(answer->xtreamHost + "/player_api.php", request));
        benchmark::DoNotOptimize(response.body.size());
    }
}
BENCHMARK(BM_CatchupPanelRequestAlone)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // The coroutine waits and the loopback servers need Qt's event loop, so this object must exist
    // before the benchmarks run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
