// Start-up benchmark: from process start to the first frame swapped of the
// first page, for a fresh data folder (the first-run notice) and for a
// signed-in start over a 300k-row catalogue, each next to the floor (a
// minimal Qt Quick window built in this tree), run interleaved so that a busy
// machine weighs on all three alike. Reports medians, the ratios to the floor
// and the resident memory at the first page. Needs an X display (xvfb-run).
//
//   tavix-startup-bench [--runs N] [--console]
//
// Targets: each start <= 1.25 x the floor; memory <= the floor's + 50 MB.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/storage/file_preference_store.h"
#include "base/text/search_fold.h"
#include "base/time/local_time_zone.h"
#include "data/local/app_database.h"

namespace {

constexpr int kCatalogueRows = 300000;
constexpr int kDeadlineMs = 60'000;
constexpr double kTimeRatioTarget = 1.25;
constexpr double kMemoryMarginMb = 50.0;
const QString kProfileId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Sample {
    double ms = 0;
    double residentMb = 0;
};

struct Folders {
    QString home;
    QString config;
    QString data;
    // The machine's caches (Mesa's and Qt's compiled shaders) are shared by
    // every start, as on a desktop that has run Qt programs before: a first
    // start of the player is about its own folders, not about the graphics
    // stack compiling its shaders for the first time on this machine.
    QString machineCache;
};

Folders makeFolders(const QString& root, const QString& machineCache) {
    Folders f{root + QStringLiteral("/home"), root + QStringLiteral("/config"),
              root + QStringLiteral("/data"), machineCache};
    for (const QString& dir : {f.home, f.config, f.data, f.machineCache})
        QDir().mkpath(dir);
    return f;
}

// What a signed-in user's folders hold: the notice accepted, a default
// profile, the sources hint, the settings move done, and a catalogue.
void prepareSignedIn(const Folders& f) {
    {
        tavix::FilePreferenceStore preferences(f.config);
        const QList<QPair<QString, QString>> values{
            {QStringLiteral("disclaimer_accepted"), QStringLiteral("true")},
            {QStringLiteral("default_profile_id"), kProfileId},
            {QStringLiteral("has_sources_hint"), QStringLiteral("true")},
            {QStringLiteral("_prefs_migrated_v1"), QStringLiteral("true")},
            {QStringLiteral("v3.migrated_at.v10"), QStringLiteral("2026-01-01T00:00:00Z")},
        };
        for (const auto& [key, value] : values)
            QCoro::waitFor(preferences.setString(key, value));
    }
    auto db = std::make_shared<tavix::AppDatabase>(f.data);
    const QStringList sources{QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3")};
    const QStringList words{QStringLiteral("Amélie"), QStringLiteral("Château"), QStringLiteral("Noël"),
                            QStringLiteral("Sport"),  QStringLiteral("Matrix"),  QStringLiteral("Ocean")};
    tavix::SqlBatch batch;
    for (int i = 0; i < kCatalogueRows; ++i) {
        const QString source = sources[i % 3];
        const int kind = i % 10;
        const QString type = kind < 5   ? QStringLiteral("movie")
                             : kind < 8 ? QStringLiteral("series")
                                        : QStringLiteral("live");
        const QString name =
            QStringLiteral("%1 %2 %3").arg(words[i % words.size()], words[(i / 7) % words.size()]).arg(i / 3);
        const QString id = QStringLiteral("c%1").arg(i);
        auto row = tavix::LocalChannelsCompanion::insert(id, source, id, type, name, name, i);
        row.searchName = tavix::searchFold(name);
        row.year = 1980 + i % 45;
        if (type != QLatin1String("live"))
            row.tmdbId = (i / 3) % 60000;
        else
            row.liveGroupKey = tavix::searchFold(name);
        row.addedAt = QDateTime::fromSecsSinceEpoch(1700000000 + i);
        batch.insert(db->localChannels(), row);
        if (type == QLatin1String("live"))
            batch.insert(db->localChannelCategories(), tavix::LocalChannelCategoriesCompanion::insert(
                                                           id, source + QStringLiteral("-live")));
    }
    QCoro::waitFor(db->batch(std::move(batch)));
    QCoro::waitFor(db->analyzeTables());
}

QProcessEnvironment environmentFor(const Folders& f) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), f.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), f.home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), f.home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), f.machineCache);
    env.insert(QStringLiteral("TAVIX_CONFIG_DIR"), f.config);
    env.insert(QStringLiteral("TAVIX_DATA_DIR"), f.data);
    // Pictures stay with the run; only the shader caches are the machine's.
    env.insert(QStringLiteral("TAVIX_CACHE_DIR"), f.data + QStringLiteral("/cache"));
    // Nothing listens there: a start must not need the network.
    env.insert(QStringLiteral("TAVIX_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9/api"));
    for (const char* name :
         {"TAVIX_WEB_URL", "TAVIX_COMMUNITY_URL", "TAVIX_CRASH_DSN", "TAVIX_SUBTITLES_API_KEY",
          "TAVIX_UPDATE_MANIFEST_URL", "TAVIX_TMDB_IMAGE_URL", "TAVIX_AVATAR_URL"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tavix.startup.debug=true"));
    return env;
}

// One start: the time from just before the process is created to the first
// frame of its first page, and its memory then. `console` gets what the
// process printed until then.
std::optional<Sample> measure(const QString& program, const Folders& folders, QString* console) {
    static const QRegularExpression marker(
        QStringLiteral(R"(on screen.*monotonic ([0-9.]+) ms, resident ([0-9.]+) MB)"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environmentFor(folders));
    const double started = monotonicMs();
    process.start(program, {});
    QByteArray output;
    QElapsedTimer deadline;
    deadline.start();
    std::optional<Sample> sample;
    while (!sample && deadline.elapsed() < kDeadlineMs && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAll();
        const auto match = marker.match(QString::fromUtf8(output));
        if (match.hasMatch())
            sample = Sample{match.captured(1).toDouble() - started, match.captured(2).toDouble()};
    }
    process.kill();
    process.waitForFinished(5000);
    if (console)
        *console = QString::fromUtf8(output);
    if (!sample)
        std::fprintf(stderr, "no first page from %s; it printed:\n%s\n", qPrintable(program),
                     output.constData());
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Series {
    const char* name;
    QString program;
    std::vector<double> ms;
    std::vector<double> rss;
};

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up time of the player against a minimal window"));
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each start (default 7)."),
                                  QStringLiteral("n"), QStringLiteral("7"));
    QCommandLineOption consoleOption(QStringLiteral("console"),
                                     QStringLiteral("Show what each kind of start printed, once."));
    QCommandLineOption playerOption(QStringLiteral("player"), QStringLiteral("The player program."),
                                    QStringLiteral("path"));
    parser.addOptions({runsOption, consoleOption, playerOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "needs an X display: run it under xvfb-run\n");
        return 2;
    }

    const QDir here(QCoreApplication::applicationDirPath());
    const QString player = parser.isSet(playerOption) ? parser.value(playerOption)
                                                      : here.filePath(QStringLiteral("../bin/tavix-player"));
    const QString floor = here.filePath(QStringLiteral("tavix-startup-floor"));
    for (const QString& program : {player, floor}) {
        if (!QFileInfo(program).isExecutable()) {
            std::fprintf(stderr, "missing %s\n", qPrintable(program));
            return 2;
        }
    }

    QTemporaryDir root;
    const QString machineCache = root.filePath(QStringLiteral("machine-cache"));
    const Folders signedIn = makeFolders(root.filePath(QStringLiteral("signed-in")), machineCache);
    std::printf("building the signed-in folders with a %d-row catalogue…\n", kCatalogueRows);
    std::fflush(stdout);
    prepareSignedIn(signedIn);

    Series floorSeries{"floor (text + button)", floor, {}, {}};
    Series freshSeries{"fresh data folder", player, {}, {}};
    Series signedSeries{"signed-in, 300k catalogue", player, {}, {}};
    std::vector<Series*> order{&floorSeries, &freshSeries, &signedSeries};
    // One start of each, not counted, fills the machine's shader caches.
    for (Series* series : order) {
        const Folders folders =
            series == &signedSeries
                ? signedIn
                : makeFolders(root.filePath(QStringLiteral("warm-up-%1").arg(series->name)), machineCache);
        if (!measure(series->program, folders, nullptr))
            return 1;
    }
    bool consoleShown = false;
    for (int run = 0; run < runs; ++run) {
        for (Series* series : order) {
            const Folders folders =
                series == &signedSeries
                    ? signedIn
                    : makeFolders(
                          root.filePath(
                              QStringLiteral("run-%1-%2").arg(run).arg(series == &floorSeries ? 0 : 1)),
                          machineCache);
            QString console;
            const auto sample = measure(series->program, folders, &console);
            if (!sample)
                return 1;
            series->ms.push_back(sample->ms);
            series->rss.push_back(sample->residentMb);
            if (parser.isSet(consoleOption) && !consoleShown && series != &floorSeries) {
                std::printf("--- console of a start (%s):\n%s---\n", series->name, qPrintable(console));
            }
        }
        consoleShown = true;
        // Another position in the round each time.
        std::rotate(order.begin(), order.begin() + 1, order.end());
    }

    const double floorMs = median(floorSeries.ms);
    const double floorMb = median(floorSeries.rss);
    std::printf("\n%-28s %10s %8s %12s %10s\n", "start", "median ms", "ratio", "resident MB", "over floor");
    bool met = true;
    for (Series* series : {&floorSeries, &freshSeries, &signedSeries}) {
        const double ms = median(series->ms);
        const double mb = median(series->rss);
        std::printf("%-28s %10.1f %8.2f %12.1f %+10.1f\n", series->name, ms, ms / floorMs, mb, mb - floorMb);
        if (series != &floorSeries)
            met = met && ms / floorMs <= kTimeRatioTarget && mb - floorMb <= kMemoryMarginMb;
    }
    std::printf("runs: %d each, interleaved; samples (ms):\n", runs);
    for (Series* series : {&floorSeries, &freshSeries, &signedSeries}) {
        std::printf("  %-26s", series->name);
        for (double ms : series->ms)
            std::printf(" %.0f", ms);
        std::printf("\n");
    }
    std::printf("targets (<= %.2f x floor, <= floor + %.0f MB): %s\n", kTimeRatioTarget, kMemoryMarginMb,
                met ? "met" : "MISSED");
    return 0;
}
