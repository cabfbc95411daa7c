// Programme guide frame benchmark, in-process against the dev environment
// under an X display (xvfb-run): 2,500 live channels in one category with
// 7 days of 30-minute programmes, the app in a 1920×1080 window at TV layout.
//  - rows: from the first row, Down at key-repeat speed (20 a second) through
//    every row; the time of each frame's scene synchronisation and rendering;
//  - days: then Right at the same speed until the window has moved across
//    the 7 days;
//  - the floor: the same window repainted with the guide standing still,
//    what a frame of that picture costs on this renderer whatever the keys;
//  - resident memory at row 0 (the week stored and the first start's weekly
//    maintenance done) and after the walk; the guide's row delegates
//    alive at the end.
//
// The dev environment (its servers, the generated guide of several hundred
// MB, the picture cache and request logs) runs in a forked process of its
// own, so the app's figure is the app's alone; the two processes' sum is
// printed beside it. --in-process-server runs both in one process instead
// and prints that process's figure as the whole.
//
//   tavix-guide-frames-bench [--channels N] [--in-process-server]
//
// Targets: frame time p95 <= 16.7 ms and no frame over 50 ms; the app's
// memory after the walk <= 60 MB above the guide opened at row 0; delegates
// bounded by the rows in view whatever the channel count.

#include <malloc.h>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <memory>

#include "base/time/local_time_zone.h"
#include "fakes/dev/dev_environment.h"
#include "support/dev_server_process.h"
#include "support/in_process_app.h"
#include "support/in_process_bench.h"

using namespace tavix::bench;
using tavix::e2e::findVisible;
using tavix::e2e::InProcessApp;

namespace {

constexpr int kStepMs = 60'000;
constexpr int kSyncMs = 900'000;
constexpr int kKeyIntervalMs = 50;
constexpr int kDays = 7;
constexpr int kProgrammeMinutes = 30;
constexpr double kFrameTargetMs = 16.7;
constexpr double kWorstTargetMs = 50;
constexpr double kMemoryTargetMb = 60;

QString focusedName(QQuickWindow* window) {
    QQuickItem* item = window->activeFocusItem();
    return item ? item->objectName() : QString();
}

bool focusIs(QQuickWindow* window, const QString& name) {
    return QTest::qWaitFor([&] { return focusedName(window) == name; }, kStepMs);
}

// Row delegates alive under `root` (named "guideRow<index>").
int rowDelegates(QQuickItem* root) {
    int count = 0;
    if (root->objectName().startsWith(QLatin1String("guideRow"))) {
        bool number = false;
        root->objectName().mid(8).toInt(&number);
        count += number ? 1 : 0;
    }
    for (QQuickItem* child : root->childItems())
        count += rowDelegates(child);
    return count;
}

// What the heap holds in live allocations (not what it keeps free).
double heapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// What the heap keeps free in its arenas (freed by the app, not given back).
double heapFreeHeldMb() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.fordblks) / (1024.0 * 1024.0);
}

QString frameLine(const QString& what, const QList<double>& frames) {
    if (frames.isEmpty())
        return QStringLiteral("%1: no frames").arg(what);
    const double p95 = percentile(frames, 0.95);
    const double worst = *std::max_element(frames.cbegin(), frames.cend());
    return QStringLiteral(
               "%1: %2 frames, median %3 ms, p95 %4 ms, max %5 ms; target p95 <= %6 ms and max <= %7 ms: %8")
        .arg(what)
        .arg(frames.size())
        .arg(median(frames), 0, 'f', 1)
        .arg(p95, 0, 'f', 1)
        .arg(worst, 0, 'f', 1)
        .arg(kFrameTargetMs)
        .arg(kWorstTargetMs)
        .arg(p95 <= kFrameTargetMs && worst <= kWorstTargetMs ? QStringLiteral("met")
                                                              : QStringLiteral("MISSED"));
}

// The guide's rows: one per channel, copies of one channel grouped.
int guideRowCount(QQuickWindow* window) {
    const QList<QQuickItem*> rows = namedItems(window->contentItem(), QStringLiteral("guideRows"));
    return rows.isEmpty() ? 0 : rows.first()->property("count").toInt();
}

// Presses `key` every 50 ms `times` times; the Downs the guide did not take
// (no focus change while not on the last row) are counted.
int pressAtRepeatSpeed(QQuickWindow* window, Qt::Key key, int times) {
    int unmoved = 0;
    for (int i = 0; i < times; ++i) {
        QQuickItem* before = window->activeFocusItem();
        QTest::keyClick(window, key);
        QTest::qWait(kKeyIntervalMs);
        const QString last = QStringLiteral("guideRow%1").arg(guideRowCount(window) - 1);
        if (key == Qt::Key_Down && window->activeFocusItem() == before && focusedName(window) != last)
            ++unmoved;
    }
    return unmoved;
}

// "<what>: A MB at row 0, B MB after the walk (+C MB)".
QString memoryLine(const QString& what, double atRowZero, double afterWalk) {
    return QStringLiteral("%1: %2 MB at row 0, %3 MB after the walk (+%4 MB)")
        .arg(what)
        .arg(atRowZero, 0, 'f', 1)
        .arg(afterWalk, 0, 'f', 1)
        .arg(afterWalk - atRowZero, 0, 'f', 1);
}

tavix::fakes::DevEnvironmentOptions worldOptions(int channels) {
    tavix::fakes::DevEnvironmentOptions options;
    options.catalogue.films = 10;
    options.catalogue.series = 2;
    options.catalogue.liveChannels = channels;
    options.catalogue.categoriesPerKind = 1;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 1;
    options.catalogue.qualityCopies = 1;
    options.catalogue.alikeLiveCategories = 0;
    options.guideDaysBack = 0;
    options.guideDaysAhead = kDays;
    options.programmeMinutes = kProgrammeMinutes;
    return options;
}

// Where the app signs in, from whichever process runs the servers.
struct WorldAddresses {
    QString backendUrl;
    tavix::e2e::InProcessApp::Newcomer newcomer;
};

template <typename World>
WorldAddresses addressesOf(const World& world) {
    return {world.backendUrl(),
            {world.demoEmail(), world.demoPassword(), QStringLiteral("Guide"), world.panelUrl(),
             world.panelUsername(), world.panelPassword()}};
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The programme guide's frame times at 1920x1080."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    QCommandLineOption channelsOption(QStringLiteral("channels"), QStringLiteral("Live channels (2500)."),
                                      QStringLiteral("N"), QStringLiteral("2500"));
    QCommandLineOption inProcessOption(
        QStringLiteral("in-process-server"),
        QStringLiteral("Run the dev environment in this process (its memory counted with the app's)."));
    parser.addOptions({channelsOption, inProcessOption});
    // The options are read before the application exists: the dev server's
    // process is forked from a process without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool parsed = parser.parse(arguments);
    const int channels = std::max(100, parser.value(channelsOption).toInt());
    const bool inProcess = parser.isSet(inProcessOption);
    const tavix::fakes::DevEnvironmentOptions options = worldOptions(channels);
    std::unique_ptr<DevServerProcess> server;
    if (parsed && !parser.isSet(helpOption) && !inProcess)
        server = std::make_unique<DevServerProcess>(argc, argv, options);

    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    parser.process(app);

    say(QStringLiteral(
            "Guide frames benchmark on %1 (load %2): %3 live channels, %4 days of %5-minute programmes")
            .arg(cpuModel(), loadAverage())
            .arg(channels)
            .arg(kDays)
            .arg(kProgrammeMinutes));

    std::unique_ptr<tavix::fakes::DevEnvironment> inProcessWorld;
    WorldAddresses addresses;
    if (server) {
        if (!server->isRunning()) {
            say(QStringLiteral("the dev server process did not start: %1").arg(server->errorString()));
            return 1;
        }
        addresses = addressesOf(*server);
    } else {
        inProcessWorld = std::make_unique<tavix::fakes::DevEnvironment>(options);
        if (!inProcessWorld->start()) {
            say(QStringLiteral("the dev environment did not start: %1").arg(inProcessWorld->errorString()));
            return 1;
        }
        addresses = addressesOf(*inProcessWorld);
    }
    const auto serverMb = [&] { return server ? server->residentMb() : 0.0; };
    InProcessApp host(addresses.backendUrl);
    auto engine = host.start();
    QQuickWindow* window = engine ? InProcessApp::windowOf(*engine) : nullptr;
    if (!window) {
        say(QStringLiteral("the app did not start"));
        return 1;
    }
    window->resize(1920, 1080);
    static_cast<void>(QTest::qWaitForWindowExposed(window));
    QElapsedTimer syncing;
    syncing.start();
    if (!InProcessApp::onboard(window, addresses.newcomer, QStringLiteral("guide-bench"), kStepMs, kSyncMs)) {
        say(QStringLiteral("onboarding failed"));
        return 1;
    }
    say(QStringLiteral("onboarded with the first sync in %1 s")
            .arg(double(syncing.elapsed()) / 1000, 0, 'f', 1));

    // The side menu opens Live; its guide shows once the guide is stored.
    const bool menu = QTest::qWaitFor(
        [&] {
            QTest::keyClick(window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName(window) == QLatin1String("main_shell_nav_0"); },
                                   1000);
        },
        kStepMs);
    for (int i = 0; menu && i < 3; ++i)
        QTest::keyClick(window, Qt::Key_Down);
    if (!menu || !focusIs(window, QStringLiteral("main_shell_nav_3"))) {
        say(QStringLiteral("the side menu did not reach Live (focus on %1)").arg(focusedName(window)));
        return 1;
    }
    QTest::keyClick(window, Qt::Key_Return);
    QQuickItem* guide = InProcessApp::waitForItem(window, QStringLiteral("tv-epg-guide"), kStepMs);
    if (!guide ||
        !QTest::qWaitFor([&] { return guide->property("status").toString() == "ready"; }, kSyncMs)) {
        say(QStringLiteral("the guide did not show"));
        return 1;
    }
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    if (!focusIs(window, QStringLiteral("guideRow0"))) {
        say(QStringLiteral("the first row did not take focus (focus on %1)").arg(focusedName(window)));
        return 1;
    }
    // Row 0 is measured on the guide as a user opens it on a later day: its
    // week stored and the first start's weekly maintenance done. Storing
    // 840,000 programmes and rebuilding the file are no part of the walk.
    const QString database = QDir(host.dataDir()).filePath(QStringLiteral("tavix_local.sqlite"));
    const auto programmesStored = [&] {
        return InProcessApp::firstDatabaseValue(database, "SELECT count(*) FROM local_epg_programs")
            .toLongLong();
    };
    const qint64 guideProgrammes = qint64(channels) * kDays * 24 * 60 / kProgrammeMinutes;
    const bool stored = QTest::qWaitFor(
        [&] {
            return programmesStored() >= guideProgrammes &&
                   !InProcessApp::firstDatabaseValue(
                        database,
                        "SELECT last_vacuum_at FROM local_account_state WHERE last_vacuum_at IS NOT NULL")
                        .isEmpty();
        },
        kSyncMs);
    if (!stored)
        say(QStringLiteral(
            "the guide was not stored and maintained before the walk; row 0 is measured anyway"));
    InProcessApp::waitUntilSettled(window->contentItem());
    QTest::qWait(3000);
    const qint64 storedAtRowZero = programmesStored();
    const double atRowZero = residentMb();
    const double fileAtRowZero = residentFileMb();
    const double heapAtRowZero = heapInUseMb();
    const double heapFreeAtRowZero = heapFreeHeldMb();
    const double serverAtRowZero = serverMb();
    FrameTimes frames(window);

    // The floor: the same picture drawn again and again, nothing moving.
    frames.take();
    frames.record(true);
    for (int i = 0; i < 200; ++i) {
        window->update();
        QTest::qWait(kKeyIntervalMs / 2);
    }
    frames.record(false);
    const QList<double> floorFrames = frames.take();

    frames.record(true);
    const int unmoved = pressAtRepeatSpeed(window, Qt::Key_Down, channels - 1);
    frames.record(false);
    const QList<double> rowFrames = frames.take();
    const QString lastRow = focusedName(window);

    frames.record(true);
    pressAtRepeatSpeed(window, Qt::Key_Right, kDays * 24 * 60 / kProgrammeMinutes);
    frames.record(false);
    const QList<double> dayFrames = frames.take();
    InProcessApp::waitUntilSettled(window->contentItem());
    QTest::qWait(2000);
    const double afterWalk = residentMb();
    const qint64 storedAfterWalk = programmesStored();
    const double fileAfterWalk = residentFileMb();
    const double heapAfterWalk = heapInUseMb();
    const double serverAfterWalk = serverMb();
    const double heapFreeAfterWalk = heapFreeHeldMb();
    // What stays once malloc has given back the free memory it can: the
    // part of the growth that is the app's live data and mapped files.
    malloc_trim(0);
    const double afterTrim = residentMb();
    const int delegates = rowDelegates(window->contentItem());

    say(QStringLiteral("renderer: %1").arg(frames.renderer()));
    say(frameLine(QStringLiteral("floor: the guide standing still, repainted"), floorFrames));
    say(frameLine(
        QStringLiteral("row by row at 20 a second (%1 channels in %2 rows, %3 keys not taken, ended on "
                       "%4)")
            .arg(channels)
            .arg(guideRowCount(window))
            .arg(unmoved)
            .arg(lastRow),
        rowFrames));
    say(frameLine(QStringLiteral("window shifted across %1 days").arg(kDays), dayFrames));
    const QString target =
        QStringLiteral("; target <= +%1 MB: %2")
            .arg(kMemoryTargetMb)
            .arg(afterWalk - atRowZero <= kMemoryTargetMb ? QStringLiteral("met") : QStringLiteral("MISSED"));
    if (server) {
        say(memoryLine(QStringLiteral("resident memory of the app's process"), atRowZero, afterWalk) +
            target);
        say(memoryLine(QStringLiteral("resident memory of the dev environment's process"), serverAtRowZero,
                       serverAfterWalk));
        say(memoryLine(QStringLiteral("whole: both processes together"), atRowZero + serverAtRowZero,
                       afterWalk + serverAfterWalk));
    } else {
        say(memoryLine(QStringLiteral("whole: resident memory of the one process running the app and the dev "
                                      "environment"),
                       atRowZero, afterWalk) +
            QStringLiteral(" (the app's own figure: run without --in-process-server)"));
    }
    say(QStringLiteral("of which, in the app's process: file pages %1 MB at row 0, %2 MB after; heap in use "
                       "%3 MB at row 0, "
                       "%4 MB after")
            .arg(fileAtRowZero, 0, 'f', 1)
            .arg(fileAfterWalk, 0, 'f', 1)
            .arg(heapAtRowZero, 0, 'f', 1)
            .arg(heapAfterWalk, 0, 'f', 1));
    say(QStringLiteral(
            "heap kept free: %4 MB at row 0, %1 MB after the walk; the app's process after giving it back "
            "(malloc_trim): %2 MB (+%3 MB over row 0)")
            .arg(heapFreeAfterWalk, 0, 'f', 1)
            .arg(afterTrim, 0, 'f', 1)
            .arg(afterTrim - atRowZero, 0, 'f', 1)
            .arg(heapFreeAtRowZero, 0, 'f', 1));
    say(QStringLiteral("guide programmes stored: %1 at row 0, %2 after the walk, of %3 in the guide")
            .arg(storedAtRowZero)
            .arg(storedAfterWalk)
            .arg(guideProgrammes));
    say(QStringLiteral("row delegates alive after the walk: %1 of %2 rows").arg(delegates).arg(channels));
    return 0;
}
