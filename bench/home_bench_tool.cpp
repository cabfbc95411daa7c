// Home benchmark, in-process against the dev environment under an X display
// (xvfb-run). The app is onboarded once (its panel source synced, so no sync
// is due afterwards), closed, its catalogue file grown to 300,000 rows of that
// source with posters on the dev picture server, and started again signed in:
//  - from the window's first frame to the home showing its first filled rows
//    (the first two rows of titles, continue watching included, with their
//    first pictures drawn; the popular rows wait for their feed), and the
//    hero (a title over its drawn backdrop) measured after the popular
//    feed's fixed 2 s wait;
//  - with the image cache warm, a scripted scroll down the home's rows and
//    back, and along a row to its end: the time each frame's scene
//    synchronisation and rendering takes;
//  - resident memory when the shell first shows (the home not yet filled),
//    once the home is filled, and after five scrolls down and up.
//
//   tavix-home-bench [--rows N]   (scripts/run-benchmarks runs it under xvfb-run)
//
// Targets: first filled rows <= 1 s after the first frame; hero <= 0.5 s after
// the popular wait; >= 95 % of frames within 16.7 ms; the filled home <= 100 MB
// above the shell; no growth over the five scrolls.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <optional>

#include "base/memory/freed_heap.h"
#include "base/time/local_time_zone.h"
#include "support/in_process_app.h"
#include "support/in_process_bench.h"

using namespace tavix::bench;
using tavix::e2e::findVisible;
using tavix::e2e::InProcessApp;

namespace {

constexpr int kStepMs = 60'000;
constexpr int kImageReady = 1;
constexpr double kFirstRowsTargetMs = 1000;
constexpr double kHeroTargetMs = 500;
constexpr double kPopularWaitMs = 2000;
constexpr double kFrameBudgetMs = 16.7;
constexpr double kFrameShareTarget = 0.95;
constexpr double kMemoryTargetMb = 100;

// The first `first` rows of the feed that hold titles (content, continue
// watching; all of them when not given), in feed order, each with its first
// pictures drawn: three, or all of a shorter row's. Rows still loading show a
// skeleton and do not count.
bool rowsFilled(QQuickWindow* window, std::optional<qsizetype> first) {
    struct Row {
        double y = 0;
        int cards = 0;
        int drawn = 0;
    };
    QList<Row> rows;
    const auto collect = [&](const QString& rowName, const QString& pictureName) {
        for (QQuickItem* row : namedItems(window->contentItem(), rowName)) {
            if (!row->isVisible())
                continue;
            Row found;
            found.y = row->mapToScene(QPointF(0, 0)).y();
            for (QQuickItem* image : namedItems(row, pictureName)) {
                ++found.cards;
                found.drawn += image->property("status").toInt() == kImageReady;
            }
            rows << found;
        }
    };
    collect(QStringLiteral("homeContentRow"), QStringLiteral("posterImage"));
    collect(QStringLiteral("homeContinueWatchingRow"), QStringLiteral("cwPosterImage"));
    const qsizetype count = first.value_or(rows.size());
    if (count < 1 || rows.size() < count)
        return false;
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y < b.y; });
    return std::all_of(rows.cbegin(), rows.cbegin() + count,
                       [](const Row& row) { return row.cards > 0 && row.drawn >= std::min(3, row.cards); });
}

bool firstRowsFilled(QQuickWindow* window) {
    return rowsFilled(window, 2);
}

// Every row the feed has made holds its titles: no skeleton is left.
bool homeFilled(QQuickWindow* window) {
    return namedItems(window->contentItem(), QStringLiteral("homeRowSkeleton")).isEmpty() &&
           rowsFilled(window, std::nullopt);
}

bool heroDrawn(QQuickWindow* window) {
    for (QQuickItem* backdrop : namedItems(window->contentItem(), QStringLiteral("heroBackdrop"))) {
        if (onScreen(window, backdrop) && backdrop->property("status").toInt() == kImageReady)
            return true;
    }
    return false;
}

// The home's feed list, scrolled by the keys: Down `steps` times, then Up as many.
void scrollDownAndUp(QQuickWindow* window, int steps) {
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(window, Qt::Key_Down);
        QTest::qWait(120);
    }
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(window, Qt::Key_Up);
        QTest::qWait(120);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int rows =
        catalogueRowsArgument(app, QStringLiteral("Home first paint, scrolling and memory benchmark"));

    const std::unique_ptr<GrownWorld> grown =
        growWorld(QStringLiteral("home-bench"), {.rows = rows}, [](QQuickWindow* window) {
            // Its pictures reach the disk cache.
            return heroDrawn(window) && firstRowsFilled(window);
        });
    if (!grown)
        return 1;
    InProcessApp& host = *grown->host;

    // The signed-in start, from a heap that holds nothing of the growing
    // above, so that the shell's memory is the app's own.
    tavix::releaseFreedHeap();
    QElapsedTimer clock;
    auto engine = host.start();
    clock.start();
    QQuickWindow* window = engine ? InProcessApp::windowOf(*engine) : nullptr;
    if (!window) {
        say(QStringLiteral("the app did not start again"));
        return 1;
    }
    std::optional<double> firstFrame;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!firstFrame)
            firstFrame = double(clock.nsecsElapsed()) / 1e6;
    });
    FrameTimes frames(window);
    std::optional<double> shellAt;
    std::optional<double> rowsAt;
    std::optional<double> heroAt;
    double shellMb = 0;
    double shellFileMb = 0;
    const bool filled = QTest::qWaitFor(
        [&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (!shellAt && InProcessApp::homeShown(window)) {
                shellAt = now;
                shellMb = residentMb();
                shellFileMb = residentFileMb();
            }
            if (!rowsAt && firstRowsFilled(window))
                rowsAt = now;
            if (!heroAt && heroDrawn(window))
                heroAt = now;
            return rowsAt && heroAt;
        },
        kStepMs);
    if (!filled || !firstFrame || !shellAt) {
        say(QStringLiteral("the home never filled; %1")
                .arg(InProcessApp::screenshot(window, QStringLiteral("home-bench-never"))));
        return 1;
    }
    // Memory once every row the feed made is filled (the popular rows too).
    if (!QTest::qWaitFor([&] { return homeFilled(window); }, kStepMs)) {
        say(QStringLiteral("the home's rows never all filled; %1")
                .arg(InProcessApp::screenshot(window, QStringLiteral("home-bench-rows"))));
        return 1;
    }
    QTest::qWait(500);
    const double filledMb = residentMb();
    const double filledFileMb = residentFileMb();

    // Warm: one pass over every row first.
    QQuickItem* feed = findVisible(window->contentItem(), QStringLiteral("homeFeed"));
    const int sections = feed ? feed->property("count").toInt() : 0;
    scrollDownAndUp(window, sections);
    frames.take();
    frames.record(true);
    scrollDownAndUp(window, std::max(sections, 20));
    frames.record(false);
    const QList<double> downFrames = frames.take();

    // Along the first content row to its end and back.
    // Down to the first row of posters (the continue-watching and lists rows
    // come before it).
    const auto inPosterRow = [&] {
        const QQuickItem* focused = window->activeFocusItem();
        return focused && focused->objectName() == QLatin1String("contentRowCard");
    };
    int downs = 0;
    for (; downs < 8 && !inPosterRow(); ++downs) {
        QTest::keyClick(window, Qt::Key_Down);
        QTest::qWait(300);
    }
    int along = 0;
    frames.record(true);
    for (; along < 60; ++along) {
        QQuickItem* before = window->activeFocusItem();
        QTest::keyClick(window, Qt::Key_Right);
        QTest::qWait(80);
        if (window->activeFocusItem() == before)
            break;
    }
    for (int i = 0; i < along; ++i) {
        QTest::keyClick(window, Qt::Key_Left);
        QTest::qWait(80);
    }
    frames.record(false);
    const QList<double> alongFrames = frames.take();
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(window, Qt::Key_Up);

    QList<double> memory{residentMb()};
    for (int round = 0; round < 5; ++round) {
        scrollDownAndUp(window, std::max(sections, 20));
        QTest::qWait(500);
        memory << residentMb();
    }

    const double rowsMs = *rowsAt - *firstFrame;
    // The popular rows wait 2 s for their feed unless a stored answer comes first.
    const double heroAfterShellMs = *heroAt - *shellAt;
    const double heroMs = std::max(0.0, heroAfterShellMs - kPopularWaitMs);
    say(QString());
    sayMachine(frames);
    say(QStringLiteral("catalogue %1 rows added to the onboarded source; %2 home rows")
            .arg(rows)
            .arg(sections));
    say(QStringLiteral("first frame %1 ms after the start; shell %2 ms")
            .arg(*firstFrame, 0, 'f', 0)
            .arg(*shellAt, 0, 'f', 0));
    say(QStringLiteral("first filled rows %1 ms after the first frame; target <= %2 ms: %3")
            .arg(rowsMs, 0, 'f', 0)
            .arg(kFirstRowsTargetMs, 0, 'f', 0)
            .arg(rowsMs <= kFirstRowsTargetMs ? QStringLiteral("met") : QStringLiteral("MISSED")));
    say(QStringLiteral("hero %1 ms after the shell (%2 ms past the popular rows' wait); target <= %3 ms: %4")
            .arg(heroAfterShellMs, 0, 'f', 0)
            .arg(heroMs, 0, 'f', 0)
            .arg(kHeroTargetMs, 0, 'f', 0)
            .arg(heroMs <= kHeroTargetMs ? QStringLiteral("met") : QStringLiteral("MISSED")));
    say(frameShareLine(QStringLiteral("scroll down and up"), downFrames, kFrameBudgetMs, kFrameShareTarget));
    say(frameShareLine(QStringLiteral("along a row (%1 cards)").arg(along), alongFrames, kFrameBudgetMs,
                       kFrameShareTarget));
    const double above = filledMb - shellMb;
    say(QStringLiteral("memory    shell %1 MB, filled home %2 MB (+%3; target <= %4 MB: %5)")
            .arg(shellMb, 0, 'f', 0)
            .arg(filledMb, 0, 'f', 0)
            .arg(above, 0, 'f', 0)
            .arg(kMemoryTargetMb, 0, 'f', 0)
            .arg(above <= kMemoryTargetMb ? QStringLiteral("met") : QStringLiteral("MISSED")));
    say(QStringLiteral(
            "          of which file pages (the mapped catalogue, libraries): shell %1 MB, filled home %2 MB")
            .arg(shellFileMb, 0, 'f', 0)
            .arg(filledFileMb, 0, 'f', 0));
    QStringList after;
    for (double mb : memory)
        after << QString::number(mb, 'f', 0);
    say(QStringLiteral("memory over five scrolls down and up: %1 MB (growth %2 MB)")
            .arg(after.join(QStringLiteral(" -> ")))
            .arg(memory.last() - memory.first(), 0, 'f', 0));
    engine.reset();
    return 0;
}
