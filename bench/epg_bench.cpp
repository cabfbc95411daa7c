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
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/api/api_clients.h"
#include "core/api/interceptors/app_version.h"
#include "core/epg/epg_decompressor.h"
#include "core/epg/local_epg_refresh_service.h"
#include "core/epg/xmltv_parser.h"
#include "core/storage/memory_preference_store.h"
#include "core/time/clock.h"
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

void BM_EpgRefreshPipeline(benchmark::State& state) {
    const GzipGuide& guide = gzipGuide();
    tavix::fakes::FakeHttpServer server;
    if (!server.start()) {
        state.SkipWithError("server did not start");
        return;
    }
    server.route("GET", QStringLiteral("/guide.xml.gz"), [&guide](const tavix::fakes::RecordedRequest&) {
        return tavix::fakes::FakeResponse::bytes(guide.gzip, "application/gzip");
    });
    const long rssBefore = maxRssMb();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto db = std::make_shared<tavix::AppDatabase>(folder.path());
        tavix::LocalEpgRefreshService::Dependencies deps;
        deps.database = db;
        deps.repository = std::make_shared<tavix::LocalEpgRepository>(db);
        deps.clock = tavix::systemClock();
        auto version = std::make_shared<tavix::AppVersion>([] {
            return std::optional(
                tavix::AppVersion::PackageVersion{QStringLiteral("1.0.0"), QStringLiteral("1")});
        });
        deps.httpClient = tavix::makeProviderClient(deps.clock, version);
        deps.preferences = std::make_shared<tavix::MemoryPreferenceStore>();
        const QString address = server.url(QStringLiteral("/guide.xml.gz")).toString();
        deps.guideAddress = [address](QString) -> QCoro::Task<std::optional<QString>> { co_return address; };
        tavix::LocalEpgRefreshService service(std::move(deps));
        // Open and migrate the catalogue outside the measured time.
        QCoro::waitFor(db->select(QStringLiteral("SELECT 1")));
        state.ResumeTiming();

        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(service.refreshIfNeeded(QStringLiteral("bench"), QStringLiteral("p"), true));
        seconds += timer.nsecsElapsed() / 1e9;

        state.PauseTiming();
        const auto rows =
            QCoro::waitFor(db->select(QStringLiteral("SELECT COUNT(*) FROM local_epg_programs")));
        state.counters["rows"] = rows.front().at(0).toDouble();
        QCoro::waitFor(db->close());
        state.ResumeTiming();
    }
    g_rssAfterPipelineMb = maxRssMb();
    state.counters["seconds"] = seconds / double(state.iterations());
    state.counters["gzip_MB"] = double(guide.gzip.size()) / 1e6;
    state.counters["xml_MB"] = double(guide.xmlBytes) / 1e6;
    state.counters["max_rss_MB_before"] = double(rssBefore);
    state.counters["max_rss_MB"] = double(g_rssAfterPipelineMb);
}
BENCHMARK(BM_EpgRefreshPipeline)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("max RSS after the pipeline: %ld MB\n", g_rssAfterPipelineMb);
    return 0;
}
