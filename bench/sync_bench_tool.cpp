// tavix-sync-bench: one source through the real sync engine into a real
// catalogue file, with an in-process FakeBackend serving the source's
// credentials and profile. Prints one line per phase with its time, the final
// counts, wall time and peak memory. Running it again on the same folder is a
// re-sync of the same source.
//
//   tavix-sync-bench --xtream URL --username U --password P [--epg URL] --data-dir DIR
//   tavix-sync-bench --m3u URL [--epg URL] --data-dir DIR
//   tavix-sync-bench --generate live=N,movie=N,series=N[,programmes=N] --data-dir DIR
//
// With --against-floor (on a folder without a catalogue) the tool runs a
// first sync, an unchanged re-sync without listing digests (every listing
// parsed and compared), one with them that digests the rows it leaves (the
// listings repeat), and one more that can skip, checks that the last wrote no row,
// then writes a catalogue of the same shape the fastest way SQLite offers
// (bench/catalogue_floor.cpp) and prints the syncs as multiples of that
// floor, so that a busy machine slows the floor and the syncs alike. With
// --no-digests as well, the two re-syncs are one, without digests.
//
// A playlist is read while it downloads: the tool prints how much of it ever
// waited between the download and the reader. Measured on a generated
// playlist of 300 000 entries (51.5 MB; 4.0 MB gzip-encoded) from a local
// server, peak memory of the whole process:
//   read after a whole download:    708 MB by the end of the parse (709 MB gzip)
//   read as it arrives:             477 MB by the end of the parse (476 MB gzip),
//                                   596 MB for the whole sync (the apply's own peak)

#include <archive.h>
#include <archive_entry.h>
#include <sys/resource.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <optional>

#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "base/time/local_time_zone.h"
#include "catalogue_floor.h"
#include "core/api/api_clients.h"
#include "core/api/api_health_tracker.h"
#include "core/api/interceptors/app_version.h"
#include "core/api/session_expiry.h"
#include "core/auth/token_storage.h"
#include "core/epg/local_epg_refresh_service.h"
#include "core/m3u/m3u_playlist_stream.h"
#include "core/sync/category_identity.h"
#include "core/sync/sync_error_format.h"
#include "core/sync/sync_orchestrator_v3.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_channel_repository.h"
#include "data/local/repositories/local_epg_repository.h"
#include "data/local/repositories/local_source_sync_state_repository.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/compression/compression.h"
#include "fakes/guide/xmltv_generator.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "models/sync_phase.h"

using namespace tavix;

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

struct Options {
    QJsonObject credentials;
    // Identifies the source across runs so that a second run re-syncs it.
    QString sourceKey;
    std::optional<fakes::XtreamCatalogueSpec> generate;
    int programmes = 0;
    QString epgUrl;
    QString dataDir;
    bool againstFloor = false;
    bool listingDigests = true;
};

std::optional<fakes::XtreamCatalogueSpec> parseGenerate(const QString& text, int& programmes) {
    fakes::XtreamCatalogueSpec spec;
    spec.films = spec.liveChannels = spec.series = 0;
    spec.categoriesPerKind = 40;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList pair = part.split(QLatin1Char('='));
        bool ok = false;
        const int value = pair.size() == 2 ? pair[1].toInt(&ok) : 0;
        if (!ok || value < 0)
            return std::nullopt;
        if (pair[0] == QLatin1String("live"))
            spec.liveChannels = value;
        else if (pair[0] == QLatin1String("movie"))
            spec.films = value;
        else if (pair[0] == QLatin1String("series"))
            spec.series = value;
        else if (pair[0] == QLatin1String("programmes"))
            programmes = value;
        else
            return std::nullopt;
    }
    return spec;
}

std::optional<Options> parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs one source sync into a catalogue file."));
    parser.addHelpOption();
    const QCommandLineOption xtream(QStringLiteral("xtream"), QStringLiteral("Xtream panel address."),
                                    QStringLiteral("URL"));
    const QCommandLineOption username(QStringLiteral("username"), QStringLiteral("Panel user name."),
                                      QStringLiteral("U"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Panel password."),
                                      QStringLiteral("P"));
    const QCommandLineOption m3u(QStringLiteral("m3u"), QStringLiteral("Playlist address."),
                                 QStringLiteral("URL"));
    const QCommandLineOption generate(
        QStringLiteral("generate"),
        QStringLiteral("Serve a generated panel: live=N,movie=N,series=N[,programmes=N]."),
        QStringLiteral("SPEC"));
    const QCommandLineOption epg(QStringLiteral("epg"), QStringLiteral("Guide address."),
                                 QStringLiteral("URL"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder of the catalogue file."), QStringLiteral("DIR"));
    const QCommandLineOption againstFloor(
        QStringLiteral("against-floor"),
        QStringLiteral("Sync twice into a new catalogue and print both as multiples of SQLite's floor."));
    const QCommandLineOption noDigests(
        QStringLiteral("no-digests"),
        QStringLiteral("Keep no listing digests: every sync parses and applies its listings."));
    parser.addOptions({xtream, username, password, m3u, generate, epg, dataDir, againstFloor, noDigests});
    parser.process(app);

    Options options;
    options.againstFloor = parser.isSet(againstFloor);
    options.listingDigests = !parser.isSet(noDigests);
    options.dataDir = parser.value(dataDir);
    options.epgUrl = parser.value(epg);
    const int modes = int(parser.isSet(xtream)) + int(parser.isSet(m3u)) + int(parser.isSet(generate));
    if (options.dataDir.isEmpty() || modes != 1) {
        QTextStream(stderr)
            << "tavix-sync-bench: give exactly one of --xtream, --m3u, --generate, and --data-dir\n";
        return std::nullopt;
    }
    if (parser.isSet(xtream)) {
        if (!parser.isSet(username) || !parser.isSet(password)) {
            QTextStream(stderr) << "tavix-sync-bench: --xtream needs --username and --password\n";
            return std::nullopt;
        }
        options.credentials = QJsonObject{{"source_type", "xtream"},
                                          {"xtream_host", parser.value(xtream)},
                                          {"xtream_username", parser.value(username)},
                                          {"xtream_password", parser.value(password)}};
        options.sourceKey =
            QStringLiteral("xtream:") + parser.value(xtream) + QLatin1Char(':') + parser.value(username);
    } else if (parser.isSet(m3u)) {
        options.credentials = QJsonObject{{"source_type", "m3u"}, {"url", parser.value(m3u)}};
        options.sourceKey = QStringLiteral("m3u:") + parser.value(m3u);
    } else {
        options.generate = parseGenerate(parser.value(generate), options.programmes);
        if (!options.generate) {
            QTextStream(stderr)
                << "tavix-sync-bench: --generate wants live=N,movie=N,series=N[,programmes=N]\n";
            return std::nullopt;
        }
        options.sourceKey = QStringLiteral("generate:") + parser.value(generate);
    }
    return options;
}

long peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Processor time of the whole process (all threads, user and system), so
// that figures taken on a busy machine can still be compared.
qint64 cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

la_ssize_t appendTo(archive*, void* clientData, const void* buffer, size_t length) {
    static_cast<QByteArray*>(clientData)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

// A generated guide packed with gzip as it is written: its XML is never
// whole in memory, so it does not count in the peak of the run.
QByteArray gzipGuide(const fakes::XmltvGuideSpec& spec) {
    QByteArray gzip;
    std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
    archive* a = writer.get();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_raw(a);
    archive_write_set_bytes_per_block(a, 0);
    archive_write_open(a, &gzip, nullptr, appendTo, nullptr);
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), "guide.xml");
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_write_header(a, entry.get());
    fakes::XmltvGenerator::write(
        spec, [a](QByteArrayView piece) { archive_write_data(a, piece.data(), size_t(piece.size())); });
    archive_write_close(a);
    return gzip;
}

// Prints how long each phase took: from its first event to the next phase's.
class PhaseClock : public QObject {
public:
    explicit PhaseClock(QElapsedTimer& wall) : m_wall(wall) {}
    void onEvent(const SyncProgressEvent& event) {
        if (m_phase && *m_phase == event.phase)
            return;
        finish();
        m_phase = event.phase;
        m_since = m_wall.elapsed();
        m_cpuSince = cpuMs();
    }
    bool inPhase(SyncPhase phase) const { return m_phase == phase; }
    void finish() {
        if (m_phase)
            out() << "phase " << syncPhaseName(*m_phase) << ": " << (m_wall.elapsed() - m_since)
                  << " ms (cpu " << (cpuMs() - m_cpuSince) << " ms, peak memory so far " << peakMemoryMb()
                  << " MB)" << Qt::endl;
        m_phase.reset();
    }

private:
    QElapsedTimer& m_wall;
    std::optional<SyncPhase> m_phase;
    qint64 m_since = 0;
    qint64 m_cpuSince = 0;
};

// The guide refresh of the synced source: the given guide address, else the
// panel's own guide. Prints its time and the programmes stored; answers the
// refresh's failure when it stored no guide.
QCoro::Task<std::optional<QString>> refreshGuide(const Options& options,
                                                 std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<AppVersion> version, QString sourceId,
                                                 QString profileId) {
    if (options.epgUrl.isEmpty() && options.programmes <= 0)
        co_return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    const qint64 cpuStart = cpuMs();
    const auto clock = systemClock();
    LocalEpgRefreshService::Dependencies deps;
    const QString epgUrl = options.epgUrl;
    deps.guideAddress = [epgUrl](QString) -> QCoro::Task<std::optional<QString>> {
        co_return epgUrl.isEmpty() ? std::nullopt : std::optional<QString>(epgUrl);
    };
    const QJsonObject credentials = options.credentials;
    deps.credentials = [credentials](QString, QString) -> QCoro::Task<std::optional<XtreamPanelCredentials>> {
        co_return XtreamPanelCredentials::fromJson(credentials);
    };
    deps.database = database;
    deps.repository = std::make_shared<LocalEpgRepository>(database);
    deps.httpClient = makeProviderClient(clock, version);
    deps.preferences = std::make_shared<MemoryPreferenceStore>();
    deps.clock = clock;
    deps.spoolFolder = QFileInfo(database->path()).dir().filePath(QStringLiteral("guide_spool"));
    LocalEpgRefreshService service(std::move(deps));
    auto refreshing = service.refreshIfNeeded(sourceId, profileId, true);
    co_await refreshing;
    auto counting = database->select(
        QStringLiteral("SELECT COUNT(*) FROM local_epg_programs WHERE source_id = ?1"), {sourceId});
    const SqlRows rows = co_await counting;
    out() << "guide: " << timer.elapsed() << " ms (cpu " << (cpuMs() - cpuStart)
          << " ms), programmes=" << (rows.empty() ? 0 : rows.front().at(0).toLongLong()) << Qt::endl;
    co_return service.lastFailure(sourceId);
}

QCoro::Task<int> run(Options options) {
    QElapsedTimer wall;
    wall.start();
    const auto clock = systemClock();

    std::unique_ptr<fakes::FakeXtreamPanel> panel;
    if (options.generate) {
        panel = std::make_unique<fakes::FakeXtreamPanel>(QStringLiteral("bench"),
                                                         QStringLiteral("bench-pass"), *options.generate);
        if (!panel->start()) {
            QTextStream(stderr) << "tavix-sync-bench: cannot start the generated panel\n";
            co_return 2;
        }
        options.credentials = QJsonObject{{"source_type", "xtream"},
                                          {"xtream_host", panel->host()},
                                          {"xtream_username", "bench"},
                                          {"xtream_password", "bench-pass"}};
        if (options.programmes > 0) {
            fakes::XmltvGuideSpec guide;
            guide.programmesPerChannel = std::min(options.programmes, 200);
            guide.channels =
                (options.programmes + guide.programmesPerChannel - 1) / guide.programmesPerChannel;
            // From the start of yesterday (UTC): a second run the same day
            // serves the same programmes, so it re-syncs them.
            guide.firstStart =
                QDateTime(QDateTime::currentDateTimeUtc().date().addDays(-1), QTime(0, 0), Qt::UTC);
            // Served as it is: the refresh tells gzip by its first bytes.
            panel->setGuide(gzipGuide(guide), fakes::Compression::None);
        }
        out() << "generated panel: " << options.generate->films << " films, "
              << options.generate->liveChannels << " live, " << options.generate->series << " series ("
              << wall.elapsed() << " ms)" << Qt::endl;
    }

    fakes::FakeBackend backend(clock);
    if (!backend.start()) {
        QTextStream(stderr) << "tavix-sync-bench: cannot start the backend stand-in\n";
        co_return 2;
    }
    fakes::FakeSyncRoutes routes(backend);
    const QString account =
        backend.addAccount(QStringLiteral("bench@example.invalid"), QStringLiteral("unused"));
    const QString profile = backend.addProfile(account, QStringLiteral("Bench"));
    const QString sourceId = nameBasedId(QStringLiteral("tavix-sync-bench:") + options.sourceKey);
    const QJsonObject credentials = options.credentials;
    backend.route(
        "GET", QStringLiteral("/profiles/{p}/sources/{s}/credentials"),
        [credentials](const fakes::BackendRequest&) { return fakes::FakeResponse::json(credentials); });

    auto preferences = std::make_shared<MemoryPreferenceStore>();
    auto secrets = std::make_shared<MemorySecureStore>();
    auto tokens = std::make_shared<TokenStorage>(preferences, secrets, clock);
    const auto issued = backend.issueTokens(account);
    auto save = tokens->saveTokens(issued.accessToken, issued.refreshToken);
    co_await save;
    auto version = std::make_shared<AppVersion>([] { return std::optional<AppVersion::PackageVersion>(); });
    BackendClientParts parts;
    parts.baseUrl = backendApiBase(backend.origin());
    parts.clock = clock;
    parts.version = version;
    parts.tokens = tokens;
    parts.health = std::make_shared<ApiHealthTracker>(clock);
    parts.sessionExpiry = std::make_shared<SessionExpiry>();

    QDir().mkpath(options.dataDir);
    const QString cataloguePath = QDir(options.dataDir).filePath(QLatin1String(AppDatabase::kFileName));
    if (options.againstFloor && QFileInfo::exists(cataloguePath)) {
        QTextStream(stderr) << "tavix-sync-bench: --against-floor wants a folder without a catalogue\n";
        co_return 2;
    }
    auto database = std::make_shared<AppDatabase>(options.dataDir);
    auto channels = std::make_shared<LocalChannelRepository>(database);
    auto categories = std::make_shared<LocalCategoryRepository>(database);
    auto syncStates = std::make_shared<LocalSourceSyncStateRepository>(database);
    SyncOrchestratorV3::Dependencies deps;
    deps.backend = makeBackendClient(parts);
    deps.provider = makeProviderClient(clock, version);
    deps.database = database;
    deps.channels = channels;
    deps.categories = categories;
    deps.syncStates = syncStates;
    deps.clock = clock;
    deps.playlistStreamed = [](const M3uPlaylistStreamStats& stats) {
        out() << "playlist read: " << stats.receivedBytes << " bytes received, " << stats.playlistBytes
              << " unpacked, most waiting for the reader " << stats.peakQueuedBytes / 1024
              << " KiB, most held by the reader " << stats.peakReaderBytes / 1024 << " KiB, "
              << stats.rowsAtBodyEnd << " of " << stats.rows << " rows built before the last byte"
              << Qt::endl;
    };
    deps.listingDigests = options.listingDigests;
    // Each step of the catalogue's one write transaction, timed from the last.
    auto lastStep = std::make_shared<qint64>(0);
    deps.applyStepHook = [&wall, lastStep](const QString& step) {
        const qint64 now = wall.elapsed();
        out() << "apply step " << step << ": " << now - *lastStep << " ms" << Qt::endl;
        *lastStep = now;
    };
    PhaseClock phases(wall);
    const auto makeEngine = [&deps, &phases, lastStep, &wall](bool digests) {
        SyncOrchestratorV3::Dependencies own = deps;
        own.listingDigests = digests;
        auto made = std::make_shared<SyncOrchestratorV3>(std::move(own));
        QObject::connect(made.get(), &SyncOrchestratorV3::progress, &phases,
                         [&phases, lastStep, &wall](const SyncProgressEvent& event) {
                             // The write steps are timed from the start of the
                             // upsert phase, not from its progress beats.
                             if (event.phase != SyncPhase::Upsert || !phases.inPhase(SyncPhase::Upsert))
                                 *lastStep = wall.elapsed();
                             phases.onEvent(event);
                         });
        return made;
    };
    auto engine = makeEngine(options.listingDigests);

    struct Pass {
        qint64 ms = 0;
        qint64 cpuMs = 0;
        SyncResult result;
        std::exception_ptr error;
    };
    auto syncOnce = [&]() -> QCoro::Task<Pass> {
        Pass pass;
        const qint64 syncStart = wall.elapsed();
        const qint64 syncCpuStart = cpuMs();
        try {
            auto sync = engine->syncSource(sourceId, std::nullopt, profile);
            pass.result = co_await sync;
        } catch (...) {
            pass.error = std::current_exception();
        }
        phases.finish();
        pass.ms = wall.elapsed() - syncStart;
        pass.cpuMs = cpuMs() - syncCpuStart;
        co_return pass;
    };
    auto first = syncOnce();
    const Pass firstPass = co_await first;
    std::optional<Pass> fullPass;
    std::optional<Pass> settlingPass;
    std::optional<Pass> againPass;
    std::optional<bool> rowsKept;
    if (options.againstFloor && !firstPass.error) {
        out() << "first sync: " << firstPass.ms << " ms" << Qt::endl;
        if (options.listingDigests) {
            // The same re-sync as it runs without digests: parse, compare, apply.
            out() << "unchanged re-sync without digests follows" << Qt::endl;
            auto full = makeEngine(false);
            std::swap(engine, full);
            auto again = syncOnce();
            fullPass = co_await again;
            std::swap(engine, full);
        }
        if (options.listingDigests) {
            // The first sync to read the same listings again also digests
            // the rows it leaves; the ones after it can skip.
            out() << "re-sync that digests the rows follows" << Qt::endl;
            auto settle = syncOnce();
            settlingPass = co_await settle;
        }
        out() << "unchanged re-sync follows" << Qt::endl;
        std::string digestError;
        const auto before = bench::catalogueTablesDigest(cataloguePath.toStdString(), digestError);
        auto again = syncOnce();
        againPass = co_await again;
        const auto after = bench::catalogueTablesDigest(cataloguePath.toStdString(), digestError);
        if (before && after)
            rowsKept = *before == *after;
        else
            QTextStream(stderr) << "catalogue digest failed: " << QString::fromStdString(digestError)
                                << Qt::endl;
    }
    const Pass& last = againPass ? *againPass : firstPass;
    const std::exception_ptr error = last.error;
    const SyncResult& result = last.result;
    const qint64 syncMs = last.ms;
    const qint64 syncCpuMs = last.cpuMs;
    int code = 0;
    std::optional<QString> guideFailure;
    if (error) {
        QTextStream(stderr) << "sync failed: " << formatSyncErrorMessage(error, QStringLiteral("en"))
                            << Qt::endl;
        code = 1;
    } else {
        auto guide = refreshGuide(options, database, version, sourceId, profile);
        guideFailure = co_await guide;
        auto countCategories = database->select(
            QStringLiteral("SELECT COUNT(*) FROM local_categories WHERE source_id = ?1"), {sourceId});
        const SqlRows rows = co_await countCategories;
        out() << "inserted=" << result.inserted << " updated=" << result.updated
              << " deleted=" << result.deleted
              << " categories=" << (rows.empty() ? 0 : rows.front().at(0).toLongLong())
              << " items=" << result.items << Qt::endl;
    }
    auto close = database->close();
    co_await close;
    out() << "sync: " << syncMs << " ms (cpu " << syncCpuMs << " ms), wall: " << wall.elapsed()
          << " ms, peak memory: " << peakMemoryMb() << " MB" << Qt::endl;
    out() << "catalogue: " << cataloguePath << Qt::endl;
    if (againPass && !error) {
        // After the syncs, on the same machine in the same minute.
        std::string floorError;
        const QString floorPath = QDir(options.dataDir).filePath(QStringLiteral("floor.sqlite"));
        const auto floor =
            bench::writeCatalogueFloor(cataloguePath.toStdString(), floorPath.toStdString(), floorError);
        if (!floor) {
            QTextStream(stderr) << "floor failed: " << QString::fromStdString(floorError) << Qt::endl;
            co_return 1;
        }
        const double floorMs = double(std::max<std::int64_t>(floor->milliseconds, 1));
        out() << "floor: " << floor->milliseconds << " ms (channels=" << floor->channels
              << " categories=" << floor->categories << " links=" << floor->links
              << " search rows=" << floor->searchRows << ")" << Qt::endl;
        for (const auto& [name, ms] : floor->steps)
            out() << "  floor " << QString::fromStdString(name) << ": " << ms << " ms" << Qt::endl;
        out() << "first sync: " << firstPass.ms
              << " ms = " << QString::number(double(firstPass.ms) / floorMs, 'f', 2)
              << " x floor (target <= 1.00)" << Qt::endl;
        if (fullPass && !fullPass->error) {
            out() << "unchanged re-sync without digests: " << fullPass->ms
                  << " ms = " << QString::number(double(fullPass->ms) / floorMs, 'f', 2) << " x floor"
                  << Qt::endl;
        }
        if (settlingPass && !settlingPass->error) {
            out() << "re-sync that digests the rows: " << settlingPass->ms
                  << " ms = " << QString::number(double(settlingPass->ms) / floorMs, 'f', 2) << " x floor"
                  << Qt::endl;
        }
        out() << "unchanged re-sync" << (options.listingDigests ? "" : " without digests") << ": "
              << againPass->ms << " ms = " << QString::number(double(againPass->ms) / floorMs, 'f', 2)
              << " x floor (target <= 0.50); channel, category and link tables "
              << (rowsKept ? (*rowsKept ? "unchanged" : "CHANGED") : "not compared") << Qt::endl;
    }
    if (guideFailure) {
        // Last, so that scripts find the reason where they look first.
        QTextStream(stderr) << "guide failed: " << *guideFailure << Qt::endl;
        code = 1;
    }
    co_return code;
}

QCoro::Task<void> runAndQuit(Options options, int* code, bool* done) {
    auto task = run(std::move(options));
    *code = co_await task;
    *done = true;
    QCoreApplication::quit();
}

}  // namespace

int main(int argc, char** argv) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavix-sync-bench"));
    const std::optional<Options> options = parseOptions(app);
    if (!options)
        return 2;
    int code = 1;
    bool done = false;
    runAndQuit(*options, &code, &done);
    if (!done)
        app.exec();
    return code;
}
