// Live view benchmark, in-process against the dev environment under an X
// display (xvfb-run). The app is onboarded once, closed, its catalogue file
// grown to 300,000 rows of which 20,000 live channels over 40 live
// categories, and started again signed in, in a 1000x700 window (below the
// TV width, so the live tab is the chip row and its channel list):
//  - another chip chosen (Right, Enter), twenty times: from Enter to the
//    first frame that shows the new category's first channel;
//  - arrows along the chip row and down the channel list: from the key to
//    the frame that shows the new focus, beside the floor (the view repainted
//    with nothing changed, from the request to its frame).
//
//   tavix-live-view-bench [--rows N]   (scripts/run-benchmarks runs it under xvfb-run)
//
// Targets: chip to its first channels on screen <= 100 ms; key to frame
// <= 16 ms p95.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <clocale>
#include <optional>

#include "base/time/local_time_zone.h"
#include "support/in_process_app.h"
#include "support/in_process_bench.h"

using namespace tavix::bench;
using tavix::e2e::InProcessApp;

namespace {

constexpr int kStepMs = 60'000;
constexpr int kLiveChannels = 20'000;
constexpr int kLiveCategories = 40;
constexpr int kChipChanges = 20;
constexpr int kMoves = 100;
constexpr double kChipTargetMs = 100;
constexpr double kKeyTargetMs = 16;

QString focusedName(QQuickWindow* window) {
    const QQuickItem* item = window->activeFocusItem();
    return item ? item->objectName() : QString();
}

// The text of the first tile's name in the live view's channel list.
QString firstTileName(QQuickWindow* window) {
    for (QQuickItem* tile : namedItems(window->contentItem(), QStringLiteral("liveChannelTile0"))) {
        if (!onScreen(window, tile))
            continue;
        for (QQuickItem* name : namedItems(tile, QStringLiteral("liveTileName")))
            return name->property("text").toString();
    }
    return QString();
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int rows = catalogueRowsArgument(app, QStringLiteral("Live view benchmark"));

    const std::unique_ptr<GrownWorld> grown =
        growWorld(QStringLiteral("live-view-bench"),
                  {.rows = rows, .liveChannels = kLiveChannels, .liveCategories = kLiveCategories});
    if (!grown)
        return 1;
    std::optional<StartedApp> started = startAtHome(*grown->host);
    if (!started)
        return 1;
    QQuickWindow* window = started->window;
    window->resize(1000, 700);
    SwapClock swaps(window);
    FrameTimes frames(window);
    QTest::qWait(2000);

    // Left to the rail, Down to Live, Enter; Right into the view, Up to the chips.
    for (int i = 0; i < 10 && !focusedName(window).startsWith(QLatin1String("railItem_")) &&
                    !focusedName(window).startsWith(QLatin1String("main_shell_nav_"));
         ++i) {
        QTest::keyClick(window, Qt::Key_Left);
        QTest::qWait(150);
    }
    for (int i = 0; i < 6 && !focusedName(window).endsWith(QLatin1String("_3")); ++i) {
        QTest::keyClick(window, Qt::Key_Down);
        QTest::qWait(150);
    }
    QTest::keyClick(window, Qt::Key_Return);
    if (!QTest::qWaitFor([&] { return !firstTileName(window).isEmpty(); }, kStepMs)) {
        say(QStringLiteral("the live view showed no channels; %1")
                .arg(InProcessApp::screenshot(window, QStringLiteral("live-view-bench-no-view"))));
        return 1;
    }
    QTest::qWait(3000);
    QTest::keyClick(window, Qt::Key_Right);
    for (int i = 0; i < 4 && !focusedName(window).startsWith(QLatin1String("liveCategoryChip")); ++i) {
        QTest::keyClick(window, Qt::Key_Up);
        QTest::qWait(150);
    }
    if (!focusedName(window).startsWith(QLatin1String("liveCategoryChip"))) {
        say(QStringLiteral("the chips did not take the keys (focus on %1); %2")
                .arg(focusedName(window),
                     InProcessApp::screenshot(window, QStringLiteral("live-view-bench-no-chips"))));
        return 1;
    }

    // Another chip each time: Right, then Enter timed to its first channel drawn.
    QList<double> chipChanges;
    for (int i = 0; i < kChipChanges; ++i) {
        QTest::keyClick(window, Qt::Key_Right);
        QTest::qWait(300);
        const QString before = firstTileName(window);
        const double pressed = swaps.now();
        QTest::keyClick(window, Qt::Key_Return);
        double shownAt = -1;
        const bool shown = waitClosely(
            [&] {
                if (shownAt < 0) {
                    const QString now = firstTileName(window);
                    if (!now.isEmpty() && now != before)
                        shownAt = swaps.now();
                }
                return shownAt >= 0 && swaps.lastSwap() >= shownAt;
            },
            kStepMs);
        if (shown)
            chipChanges << swaps.lastSwap() - pressed;
        QTest::qWait(500);
    }

    // Arrows along the chips (out and back), then down the list and up.
    QList<double> chipMoves;
    for (int i = 0; i < kMoves; ++i) {
        if (const auto ms = timedMove(window, swaps, (i / 10) % 2 ? Qt::Key_Left : Qt::Key_Right))
            chipMoves << *ms;
    }
    // A walk that ended outside the chips (Left past the first one goes to
    // the rail) comes back through the rail.
    const QString chipWalkEnd = focusedName(window);
    if (!chipWalkEnd.startsWith(QLatin1String("liveCategoryChip"))) {
        QTest::keyClick(window, Qt::Key_Right);
        for (int i = 0; i < 4 && !focusedName(window).startsWith(QLatin1String("liveCategoryChip")); ++i) {
            QTest::keyClick(window, Qt::Key_Up);
            QTest::qWait(150);
        }
    }
    // One of the grown categories for the list (500 channels each), not the
    // favourites or one of the dev world's few small ones, whose end the walk
    // would reach after a dozen Downs.
    const auto focusedChipLabel = [&] {
        QQuickItem* focused = window->activeFocusItem();
        auto* label =
            focused ? focused->findChild<QQuickItem*>(QStringLiteral("liveCategoryChipLabel")) : nullptr;
        return label ? label->property("text").toString() : QString();
    };
    for (int i = 0; i < 30 && !focusedChipLabel().startsWith(QLatin1String("Bench live")); ++i) {
        QTest::keyClick(window, Qt::Key_Right);
        QTest::qWait(100);
    }
    if (!focusedChipLabel().startsWith(QLatin1String("Bench live"))) {
        say(QStringLiteral("no grown category among the chips (focus on %1)").arg(focusedName(window)));
        return 1;
    }
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(3000);
    QTest::keyClick(window, Qt::Key_Down);
    if (!QTest::qWaitFor([&] { return focusedName(window) == QLatin1String("liveChannelTile0"); }, 2000)) {
        say(QStringLiteral("Down from the chips did not reach the first channel (focus on %1)")
                .arg(focusedName(window)));
        return 1;
    }
    const QString listStart = focusedName(window);
    QList<double> listMoves;
    QString walk;
    for (int i = 0; i < kMoves; ++i) {
        if (const auto ms = timedMove(window, swaps, i < kMoves * 3 / 4 ? Qt::Key_Down : Qt::Key_Up))
            listMoves << *ms;
        if (i % 10 == 9)
            walk += QLatin1Char(' ') + focusedName(window);
    }
    const QList<double> listFloor = timedRepaints(window, swaps, kMoves);

    const QList<double> emptyFloor = timedEmptyRepaints(window, swaps, kMoves);

    say(QString());
    sayMachine(frames);
    say(QStringLiteral("catalogue %1 rows added, %2 live channels over %3 live categories")
            .arg(rows)
            .arg(kLiveChannels)
            .arg(kLiveCategories));
    say(keyLine(QStringLiteral("chip chosen to its first channels on screen"), chipChanges, kChipTargetMs));
    say(keyLine(QStringLiteral("arrow along the chips, key to frame"), chipMoves, kKeyTargetMs));
    say(keyLine(QStringLiteral("arrow down the channel list, key to frame"), listMoves, kKeyTargetMs));
    say(floorLine(QStringLiteral("floor: the live view repainted, request to frame"), listFloor));
    say(floorLine(QStringLiteral("floor: the window emptied and repainted, request to frame"), emptyFloor));
    say(QStringLiteral("the chip walk ended on %1; the list walk started on %2 and passed%3")
            .arg(chipWalkEnd, listStart, walk));
    return 0;
}
