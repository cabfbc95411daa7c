// Catalogue screens benchmark, in-process against the dev environment under
// an X display (xvfb-run). The app is onboarded once, closed, its catalogue
// file grown to 300,000 rows with the films spread over 30 categories, and
// started again signed in:
//  - a category page pushed on the router, ten times: from the push to the
//    first frame that shows its first page of cards, and to the frame that
//    shows their posters drawn;
//  - 200 arrow moves across that category's grid (paged on as it goes) and
//    across the films tab's rows: from the key to the frame that shows the
//    new focus, each beside its floor (the same screen repainted with nothing
//    changed, from the request to its frame);
//  - an arrow held down the grid (repeats every 33 ms): the longest frame.
//
//   tavix-catalogue-screens-bench [--rows N]   (scripts/run-benchmarks runs it under xvfb-run)
//
// Targets: push to first page painted <= 150 ms; key to frame <= 16 ms p95;
// no frame above 50 ms while an arrow is held.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <optional>

#include "base/time/local_time_zone.h"
#include "support/in_process_app.h"
#include "support/in_process_bench.h"

using namespace tavix::bench;
using tavix::e2e::findVisible;
using tavix::e2e::InProcessApp;

namespace {

constexpr int kStepMs = 60'000;
constexpr int kImageReady = 1;
constexpr int kFilmCategories = 30;
constexpr int kPushes = 10;
constexpr int kMoves = 200;
constexpr double kPushTargetMs = 150;
constexpr double kKeyTargetMs = 16;
constexpr double kHeldFrameTargetMs = 50;

QQuickItem* shownGrid(QQuickWindow* window) {
    for (QQuickItem* grid : namedItems(window->contentItem(), QStringLiteral("categoryGrid"))) {
        if (onScreen(window, grid))
            return grid;
    }
    return nullptr;
}

// The stack that holds `item`: its `busy` is true while a transition runs.
QObject* stackOf(QQuickItem* item) {
    for (QQuickItem* up = item; up; up = up->parentItem()) {
        if (up->inherits("QQuickStackView"))
            return up;
    }
    return nullptr;
}

int drawnPosters(QQuickWindow* window, QQuickItem* under) {
    int drawn = 0;
    for (QQuickItem* image : namedItems(under, QStringLiteral("posterImage")))
        drawn += onScreen(window, image) && image->property("status").toInt() == kImageReady;
    return drawn;
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int rows = catalogueRowsArgument(app, QStringLiteral("Category page and catalogue tab benchmark"));

    const std::unique_ptr<GrownWorld> grown = growWorld(QStringLiteral("catalogue-screens-bench"),
                                                        {.rows = rows, .filmCategories = kFilmCategories});
    if (!grown)
        return 1;
    InProcessApp& host = *grown->host;
    const QStringList& categories = grown->filmCategories;

    std::optional<StartedApp> started = startAtHome(host);
    if (!started)
        return 1;
    QQuickWindow* window = started->window;
    QObject* router = started->router;
    SwapClock swaps(window);
    FrameTimes frames(window);
    QTest::qWait(3000);

    // Pushes of category pages, each a category not shown before.
    QList<double> laidOut;
    QList<double> painted;
    // Where a push's time goes: the page's screen built, its first page read
    // (the view model's status "data"), the grid holding cards, the slide-in
    // ended; each from the push.
    QList<double> screenBuilt;
    QList<double> pageRead;
    QList<double> gridFilled;
    QList<double> slideEnded;
    for (int i = 0; i < kPushes; ++i) {
        const QString id = categories.at(i % categories.size());
        const double pushed = swaps.now();
        const QVariant extra =
            QVariantMap{{QStringLiteral("name"), id}, {QStringLiteral("type"), QStringLiteral("movie")}};
        QMetaObject::invokeMethod(router, "push", Q_ARG(QString, QStringLiteral("/category/") + id),
                                  Q_ARG(QVariant, extra));
        double shownAt = -1;
        QPointer<QQuickItem> screen;
        double builtAt = -1;
        double readAt = -1;
        double endedAt = -1;
        const auto followSteps = [&] {
            if (!screen) {
                for (QQuickItem* found :
                     namedItems(window->contentItem(), QStringLiteral("categoryPageScreen"))) {
                    if (found->isVisible() && !found->property("viewModel").isNull())
                        screen = found;
                }
                if (screen && builtAt < 0)
                    builtAt = swaps.now();
            }
            if (screen && readAt < 0 && screen->property("status").toString() == QLatin1String("data"))
                readAt = swaps.now();
            QObject* stack = screen ? stackOf(screen) : nullptr;
            if (stack && endedAt < 0 && !stack->property("busy").toBool())
                endedAt = swaps.now();
        };
        const bool shown = waitClosely(
            [&] {
                followSteps();
                QQuickItem* grid = shownGrid(window);
                if (shownAt < 0 && grid && grid->property("count").toInt() > 0)
                    shownAt = swaps.now();
                return shownAt >= 0 && swaps.drawnSince(shownAt);
            },
            kStepMs);
        if (!shown) {
            say(QStringLiteral("the category page showed no cards; %1")
                    .arg(
                        InProcessApp::screenshot(window, QStringLiteral("catalogue-screens-bench-no-page"))));
            return 1;
        }
        laidOut << swaps.lastSwap() - pushed;
        screenBuilt << builtAt - pushed;
        pageRead << readAt - pushed;
        gridFilled << shownAt - pushed;
        double drawnAt = -1;
        if (waitClosely(
                [&] {
                    followSteps();
                    QQuickItem* grid = shownGrid(window);
                    if (drawnAt < 0 && grid && drawnPosters(window, grid) >= 6)
                        drawnAt = swaps.now();
                    return drawnAt >= 0 && swaps.drawnSince(drawnAt);
                },
                kStepMs))
            painted << swaps.lastSwap() - pushed;
        waitClosely(
            [&] {
                followSteps();
                return endedAt >= 0;
            },
            kStepMs);
        slideEnded << endedAt - pushed;
        if (i + 1 < kPushes) {
            QMetaObject::invokeMethod(router, "pop");
            QTest::qWait(800);
        }
    }

    // Arrows across the grid of the last page: along its lines and down.
    QQuickItem* grid = shownGrid(window);
    QTest::qWait(800);
    if (QQuickItem* first = grid ? findVisible(grid, QStringLiteral("posterImage")) : nullptr) {
        for (QQuickItem* item = first; item; item = item->parentItem()) {
            if (item->activeFocusOnTab()) {
                item->forceActiveFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    QList<double> gridMoves;
    for (int i = 0; i < kMoves; ++i) {
        const Qt::Key key = i % 5 == 4 ? Qt::Key_Down : (i / 5) % 2 ? Qt::Key_Left : Qt::Key_Right;
        if (const auto ms = timedMove(window, swaps, key))
            gridMoves << *ms;
    }
    const int gridCards = grid ? grid->property("count").toInt() : 0;
    const QList<double> gridFloor = timedRepaints(window, swaps, kMoves);
    const QList<double> gridFading = timedFadingChanges(window, swaps, kMoves);

    // An arrow held down the grid.
    frames.take();
    frames.record(true);
    for (int i = 0; i < 90; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), i > 0);
        QCoreApplication::sendEvent(window, &press);
        QTest::qWait(33);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &release);
    QTest::qWait(300);
    frames.record(false);
    const QList<double> heldFrames = frames.take();

    // The films tab: out through the side menu, then arrows across its rows.
    QMetaObject::invokeMethod(router, "pop");
    QTest::qWait(1000);
    const auto focusedName = [&] {
        const QQuickItem* item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    for (int i = 0; i < 15 && !focusedName().startsWith(QLatin1String("main_shell_nav_")); ++i) {
        QTest::keyClick(window, Qt::Key_Left);
        QTest::qWait(150);
    }
    QTest::keyClick(window, Qt::Key_Down);
    QTest::qWait(150);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::qWait(2500);
    QTest::keyClick(window, Qt::Key_Right);
    QTest::qWait(500);
    QList<double> tabMoves;
    for (int i = 0; i < kMoves; ++i) {
        const Qt::Key key = i % 8 == 7 ? Qt::Key_Down : (i / 8) % 2 ? Qt::Key_Left : Qt::Key_Right;
        if (const auto ms = timedMove(window, swaps, key))
            tabMoves << *ms;
    }
    const QList<double> tabFloor = timedRepaints(window, swaps, kMoves);
    const QList<double> tabFading = timedFadingChanges(window, swaps, kMoves);

    const QList<double> emptyFloor = timedEmptyRepaints(window, swaps, kMoves);
    const QList<double> emptyFading = timedEmptyFadingChanges(window, swaps, kMoves);

    say(QString());
    sayMachine(frames);
    say(QStringLiteral("catalogue %1 rows added, films over %2 categories").arg(rows).arg(kFilmCategories));
    const double pushMedian = median(laidOut);
    say(QStringLiteral(
            "push to first page shown: median %1 ms, p95 %2 ms over %3 pushes; target <= %4 ms: %5")
            .arg(pushMedian, 0, 'f', 0)
            .arg(percentile(laidOut, 0.95), 0, 'f', 0)
            .arg(laidOut.size())
            .arg(kPushTargetMs, 0, 'f', 0)
            .arg(pushMedian <= kPushTargetMs ? QStringLiteral("met") : QStringLiteral("MISSED")));
    say(QStringLiteral("push steps, medians from the push: screen built %1 ms, first page read %2 ms, grid "
                       "filled %3 ms, slide-in ended %4 ms")
            .arg(median(screenBuilt), 0, 'f', 0)
            .arg(median(pageRead), 0, 'f', 0)
            .arg(median(gridFilled), 0, 'f', 0)
            .arg(median(slideEnded), 0, 'f', 0));
    say(QStringLiteral("push to posters drawn: median %1 ms, p95 %2 ms over %3 pushes")
            .arg(median(painted), 0, 'f', 0)
            .arg(percentile(painted, 0.95), 0, 'f', 0)
            .arg(painted.size()));
    say(keyLine(QStringLiteral("grid arrows (%1 cards loaded)").arg(gridCards), gridMoves, kKeyTargetMs));
    say(floorLine(QStringLiteral("floor: the grid repainted, request to frame"), gridFloor));
    say(floorLine(
        QStringLiteral("floor: a 200 ms fade over the grid changed as the arrows follow each other"),
        gridFading));
    say(keyLine(QStringLiteral("films tab arrows"), tabMoves, kKeyTargetMs));
    say(floorLine(QStringLiteral("floor: the films tab repainted, request to frame"), tabFloor));
    say(floorLine(
        QStringLiteral("floor: a 200 ms fade over the films tab changed as the arrows follow each other"),
        tabFading));
    say(floorLine(QStringLiteral("floor: the window emptied and repainted, request to frame"), emptyFloor));
    say(floorLine(QStringLiteral("floor: the window emptied, a 200 ms fade changed as the arrows follow each "
                                 "other"),
                  emptyFading));
    const double heldMax = heldFrames.isEmpty() ? 0 : *std::max_element(heldFrames.begin(), heldFrames.end());
    say(QStringLiteral("arrow held: %1 frames, p95 %2 ms, max %3 ms; target max <= %4 ms: %5")
            .arg(heldFrames.size())
            .arg(percentile(heldFrames, 0.95), 0, 'f', 1)
            .arg(heldMax, 0, 'f', 1)
            .arg(kHeldFrameTargetMs, 0, 'f', 0)
            .arg(heldMax <= kHeldFrameTargetMs ? QStringLiteral("met") : QStringLiteral("MISSED")));
    started->engine.reset();
    return 0;
}
