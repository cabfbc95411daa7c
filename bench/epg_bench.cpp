// The programme-guide pipeline on a generated guide of 2,500 channels × 200
// programmes (500k programmes, about 190 MB of XML) served as .xml.gz by a
// local HTTP server. Targets: download + unpack + parse + write <= 4 s,
// parse alone >= 400k programmes/s, peak memory <= 150 MB (max RSS, read
// right after the pipeline, before the parse-alone run loads the document).

#include <benchmark/benchmark.h>

#include <archive.h>
#include <archive_entry.h>
#include <sys/resource.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "base/storage/memory_preference_store.h"
#include "base/time/clock.h"
#include "base/time/local_time_zone.h"
#include "core/api/api_clients.h"
#include "core/api/interceptors/app_version.h"
#include "core/epg/epg_decompressor.h"
#include "core/epg/local_epg_refresh_service.h"
#include "core/epg/xmltv_parser.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_epg_repository.h"
#include "fakes/guide/xmltv_generator.h"
#include "fakes/http/fake_http_server.h"

namespace {

tavix::fakes::XmltvGuideSpec benchSpec() {
    tavix::fakes::XmltvGuideSpec spec;
    spec.channels = 2500;
    spec.programmesPerChannel = 200;
    spec.zone = QStringLiteral("+0100");
    return spec;
}

la_ssize_t appendTo(archive*, void* clientData, const void* buffer, size_t length) {
    static_cast<QByteArray*>(clientData)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

struct GzipGuide {
    QByteArray gzip;
    qint64 xmlBytes = 0;
};

// Generated and compressed piece by piece: the XML is never whole in memory.
const GzipGuide& gzipGuide() {
    static const GzipGuide guide = [] {
        GzipGuide out;
        std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
        archive* a = writer.get();
        archive_write_add_filter_gzip(a);
        archive_write_set_format_raw(a);
        archive_write_set_bytes_per_block(a, 0);
        archive_write_open(a, &out.gzip, nullptr, appendTo, nullptr);
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                       archive_entry_free);
        archive_entry_set_pathname(entry.get(), "guide.xml");
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_write_header(a, entry.get());
        tavix::fakes::XmltvGenerator::write(benchSpec(), [&](QByteArrayView piece) {
            archive_write_data(a, piece.data(), size_t(piece.size()));
            out.xmlBytes += piece.size();
        });
        archive_write_close(a);
        return out;
    }();
    return guide;
}

long maxRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

long g_rssAfterPipelineMb = 0;

// Linux: resets the high-water mark of the resident set to its current size.
void resetPeakRss() {
    if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

// VmHWM in MB, or -1 where /proc does not tell.
long peakRssMb() {
    long kb = -1;
    if (FILE* file = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                break;
        }
        std::fclose(file);
    }
    return kb < 0 ? -1 : kb / 1024;
}

// The refresh service of the benchmarks over one catalogue folder.
struct Rig {
    std::shared_ptr<tavix::AppDatabase> db;
    std::unique_ptr<tavix::LocalEpgRefreshService> service;

    Rig(const QString& folder, const QString& address) {
        db = std::make_shared<tavix::AppDatabase>(folder);
        tavix::LocalEpgRefreshService::Dependencies deps;
        deps.database = db;
        deps.repository = std::make_shared<tavix::LocalEpgRepository>(db);
        deps.clock = tavix::systemClock();
        deps.spoolFolder = QDir(folder).filePath(QStringLiteral("guide_spool"));
        auto version = std::make_shared<tavix::AppVersion>([] {
            return std::optional(
                tavix::AppVersion::PackageVersion{QStringLiteral("1.0.0"), QStringLiteral("1")});
        });
        deps.httpClient = tavix::makeProviderClient(deps.clock, version);
        deps.preferences = std::make_shared<tavix::MemoryPreferenceStore>();
        deps.guideAddress = [address](QString) -> QCoro::Task<std::optional<QString>> { co_return address; };
        service = std::make_unique<tavix::LocalEpgRefreshService>(std::move(deps));
        // Open and migrate the catalogue outside the measured time.
        QCoro::waitFor(db->select(QStringLiteral("SELECT 1")));
    }
    ~Rig() {
        service.reset();
        QCoro::waitFor(db->close());
    }
    void refresh() {
        QCoro::waitFor(service->refreshIfNeeded(QStringLiteral("bench"), QStringLiteral("p"), true));
    }
    double rows() {
        const auto found =
            QCoro::waitFor(db->select(QStringLiteral("SELECT COUNT(*) FROM local_epg_programs")));
        return found.front().at(0).toDouble();
    }
};

// Serves the guide; answers its address, or nothing when the server did not
// start (the benchmark is then skipped).
std::optional<QString> serveGuide(tavix::fakes::FakeHttpServer& server, const GzipGuide& guide,
                                  benchmark::State& state) {
    if (!server.start()) {
        state.SkipWithError("server did not start");
        return std::nullopt;
    }
    server.route("GET", QStringLiteral("/guide.xml.gz"), [&guide](const tavix::fakes::RecordedRequest&) {
        return tavix::fakes::FakeResponse::bytes(guide.gzip, "application/gzip");
    });
    return server.url(QStringLiteral("/guide.xml.gz")).toString();
}

// Times one refresh per iteration into the folder `folderFor` gives, with
// the peak memory of the refreshes alone.
void timeRefreshes(benchmark::State& state, const QString& address,
                   const std::function<std::shared_ptr<QTemporaryDir>()>& folderFor) {
    double seconds = 0;
    long refreshPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::shared_ptr<QTemporaryDir> folder = folderFor();
        auto rig = std::make_unique<Rig>(folder->path(), address);
        resetPeakRss();
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        rig->refresh();
        seconds += timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        refreshPeak = std::max(refreshPeak, peakRssMb());
        state.counters["rows"] = rig->rows();
        rig.reset();
        state.ResumeTiming();
    }
    state.counters["seconds"] = seconds / double(state.iterations());
    state.counters["refresh_peak_rss_MB"] = double(refreshPeak);
}

void BM_EpgRefreshPipeline(benchmark::State& state) {
    const GzipGuide& guide = gzipGuide();
    tavix::fakes::FakeHttpServer server;
    const std::optional<QString> served = serveGuide(server, guide, state);
    if (!served)
        return;
    const QString address = *served;
    const long rssBefore = maxRssMb();
    // A new catalogue file each time.
    timeRefreshes(state, address, []() { return std::make_shared<QTemporaryDir>(); });
    g_rssAfterPipelineMb = maxRssMb();
    state.counters["gzip_MB"] = double(guide.gzip.size()) / 1e6;
    state.counters["xml_MB"] = double(guide.xmlBytes) / 1e6;
    state.counters["max_rss_MB_before"] = double(rssBefore);
    state.counters["max_rss_MB"] = double(g_rssAfterPipelineMb);
}
BENCHMARK(BM_EpgRefreshPipeline)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same guide refreshed again over the stored one: every row is an
// update of a stored programme, read back from the catalogue file.
void BM_EpgRefreshAgain(benchmark::State& state) {
    const GzipGuide& guide = gzipGuide();
    tavix::fakes::FakeHttpServer server;
    const std::optional<QString> served = serveGuide(server, guide, state);
    if (!served)
        return;
    const QString address = *served;
    auto folder = std::make_shared<QTemporaryDir>();
    {
        Rig first(folder->path(), address);
        first.refresh();
    }
    // The same catalogue file each time.
    timeRefreshes(state, address, [folder]() { return folder; });
}
BENCHMARK(BM_EpgRefreshAgain)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same guide downloaded again by the service that stored it, from a host
// that gives no entity tag: byte for byte the stored one, so it is neither
// parsed nor written.
void BM_EpgRefreshUnchanged(benchmark::State& state) {
    const GzipGuide& guide = gzipGuide();
    tavix::fakes::FakeHttpServer server;
    const std::optional<QString> served = serveGuide(server, guide, state);
    if (!served)
        return;
    QTemporaryDir folder;
    Rig rig(folder.path(), *served);
    rig.refresh();
    for (auto _ : state)
        rig.refresh();
    state.counters["rows"] = rig.rows();
}
BENCHMARK(BM_EpgRefreshUnchanged)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Unpack and parse straight from the gzip file, rows counted and dropped.
void BM_EpgUnpackAndParse(benchmark::State& state) {
    const GzipGuide& guide = gzipGuide();
    qint64 programmes = 0;
    for (auto _ : state) {
        qint64 rows = 0;
        tavix::XmltvParser parser(QStringLiteral("bench"),
                                  [&rows](tavix::LocalEpgProgramsCompanion&&) { ++rows; });
        tavix::EpgDecompressor::stream(
            guide.gzip, tavix::EpgDecompressor::kDefaultMaxBytes,
            [&parser](const char* data, qsizetype size) { parser.feed(QByteArrayView(data, size)); });
        parser.finish();
        programmes += rows;
    }
    state.counters["programmes_per_s"] = benchmark::Counter(double(programmes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EpgUnpackAndParse)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The parser alone over the document already in memory.
void BM_EpgParseAlone(benchmark::State& state) {
    const QByteArray xml = tavix::decompressEpgBytes(gzipGuide().gzip);
    qint64 programmes = 0;
    for (auto _ : state) {
        qint64 rows = 0;
        tavix::XmltvParser parser(QStringLiteral("bench"),
                                  [&rows](tavix::LocalEpgProgramsCompanion&&) { ++rows; });
        constexpr qsizetype kPiece = 256 * 1024;
        for (qsizetype at = 0; at < xml.size(); at += kPiece)
            parser.feed(QByteArrayView(xml).sliced(at, qMin(kPiece, xml.size() - at)));
        parser.finish();
        programmes += rows;
    }
    state.counters["programmes_per_s"] = benchmark::Counter(double(programmes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EpgParseAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("max RSS after the pipeline: %ld MB\n", g_rssAfterPipelineMb);
    return 0;
}
