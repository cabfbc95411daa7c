// A title's page benchmark, in-process against the dev environment under an
// X display (xvfb-run). The app is onboarded once, closed, its catalogue file
// grown to 300,000 rows, and started again signed in:
//  - the page of a film held several times pushed on the router, ten times
//    with the backend answering and ten times with it gone (every request
//    dropped; the page's cached detail answers): from the push to the first
//    frame that shows its title (or logo), its fact line and its action row;
//  - arrows over the page (action row, sections, back up): from the key to
//    the frame that shows the new focus;
//  - the floor under the arrows: the same page repainted with nothing
//    changed, from the request to its frame.
//
//   tavix-detail-page-bench [--rows N]   (scripts/run-benchmarks runs it under xvfb-run)
//
// Targets: push to page shown <= 150 ms median and <= 250 ms p95, both ways;
// key to frame <= 16 ms p95.

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <clocale>
#include <optional>

#include "base/time/local_time_zone.h"
#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/injected_failure.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"
#include "support/in_process_bench.h"

using namespace tavix::bench;
using tavix::e2e::InProcessApp;

namespace {

constexpr int kStepMs = 60'000;
constexpr int kPushes = 10;
constexpr int kMoves = 60;
constexpr double kPushMedianTargetMs = 150;
constexpr double kPushP95TargetMs = 250;
constexpr double kKeyTargetMs = 16;

bool anyOnScreen(QQuickWindow* window, const QString& name) {
    for (QQuickItem* item : namedItems(window->contentItem(), name)) {
        if (onScreen(window, item))
            return true;
    }
    return false;
}

// The page shows what the viewer reads first: the title or its logo, the
// fact line and the action row.
bool pageShown(QQuickWindow* window) {
    return (anyOnScreen(window, QStringLiteral("detailTitle")) ||
            anyOnScreen(window, QStringLiteral("detailLogo"))) &&
           anyOnScreen(window, QStringLiteral("detailFacts")) &&
           anyOnScreen(window, QStringLiteral("detailActionRow"));
}

// Pushes the page `pushes` times (popping it between), each from the push to
// the first frame that shows it; empty when one never showed.
QList<double> timedPushes(QQuickWindow* window, QObject* router, const SwapClock& swaps,
                          const QString& channelId, int pushes) {
    QList<double> shown;
    for (int i = 0; i < pushes; ++i) {
        const double pushed = swaps.now();
        QMetaObject::invokeMethod(router, "push", Q_ARG(QString, QStringLiteral("/channel/") + channelId),
                                  Q_ARG(QVariant, QVariant()));
        double shownAt = -1;
        if (!waitClosely(
                [&] {
                    if (shownAt < 0 && pageShown(window))
                        shownAt = swaps.now();
                    return shownAt >= 0 && swaps.drawnSince(shownAt);
                },
                kStepMs))
            return {};
        shown << swaps.lastSwap() - pushed;
        if (i + 1 < pushes) {
            QMetaObject::invokeMethod(router, "pop");
            QTest::qWait(800);
        }
    }
    return shown;
}

QString pushLine(const QString& what, const QList<double>& shown) {
    const double med = median(shown);
    const double p95 = percentile(shown, 0.95);
    const bool met = med <= kPushMedianTargetMs && p95 <= kPushP95TargetMs;
    return QStringLiteral(
               "%1: median %2 ms, p95 %3 ms over %4 pushes; target median <= %5 ms, p95 <= %6 ms: %7")
        .arg(what)
        .arg(med, 0, 'f', 0)
        .arg(p95, 0, 'f', 0)
        .arg(shown.size())
        .arg(kPushMedianTargetMs, 0, 'f', 0)
        .arg(kPushP95TargetMs, 0, 'f', 0)
        .arg(met ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const int rows = catalogueRowsArgument(app, QStringLiteral("Title page benchmark"));

    const std::unique_ptr<GrownWorld> grown = growWorld(QStringLiteral("detail-page-bench"), {.rows = rows});
    if (!grown)
        return 1;
    InProcessApp& host = *grown->host;
    const QString file = QDir(host.dataDir()).filePath(QLatin1String(tavix::AppDatabase::kFileName));
    // The dev film held the most times.
    const QString film = InProcessApp::firstDatabaseValue(
        file,
        "SELECT id FROM local_channels WHERE type = 'movie' AND tmdb_id IN (SELECT tmdb_id FROM "
        "local_channels "
        "WHERE type = 'movie' AND tmdb_id IS NOT NULL AND id NOT LIKE 'bench-%' GROUP BY tmdb_id "
        "ORDER BY COUNT(*) DESC LIMIT 1) ORDER BY id LIMIT 1");
    const QByteArray copiesSql = QStringLiteral(
                                     "SELECT COUNT(*) FROM local_channels WHERE tmdb_id = (SELECT "
                                     "tmdb_id FROM local_channels WHERE id = '%1')")
                                     .arg(film)
                                     .toUtf8();
    const QString copies = InProcessApp::firstDatabaseValue(file, copiesSql.constData());
    if (film.isEmpty()) {
        say(QStringLiteral("no film held twice"));
        return 1;
    }

    std::optional<StartedApp> started = startAtHome(host);
    if (!started)
        return 1;
    QQuickWindow* window = started->window;
    QObject* router = started->router;
    SwapClock swaps(window);
    FrameTimes frames(window);
    QTest::qWait(3000);

    // Once to fill the page's caches (the detail answer, pictures), then timed.
    if (timedPushes(window, router, swaps, film, 1).isEmpty()) {
        say(QStringLiteral("the page never showed; %1")
                .arg(InProcessApp::screenshot(window, QStringLiteral("detail-page-bench-never"))));
        return 1;
    }
    QMetaObject::invokeMethod(router, "pop");
    QTest::qWait(800);
    const QList<double> answering = timedPushes(window, router, swaps, film, kPushes);

    // Arrows over the last page: into the action row, down the sections and back.
    QTest::qWait(1500);
    QList<double> moves;
    for (int i = 0; i < kMoves; ++i) {
        const int step = i % 12;
        const Qt::Key key = step < 3   ? Qt::Key_Right
                            : step < 6 ? Qt::Key_Left
                            : step < 9 ? Qt::Key_Down
                                       : Qt::Key_Up;
        if (const auto ms = timedMove(window, swaps, key))
            moves << *ms;
    }
    const QList<double> floor = timedRepaints(window, swaps, kMoves);
    const QList<double> fading = timedFadingChanges(window, swaps, kMoves);

    QMetaObject::invokeMethod(router, "pop");
    QTest::qWait(800);
    grown->world->backend().injectFailure("*", QStringLiteral("*"), tavix::fakes::InjectedFailure::dropped());
    const QList<double> gone = timedPushes(window, router, swaps, film, kPushes);
    grown->world->backend().clearFailures();
    if (answering.isEmpty() || gone.isEmpty()) {
        say(QStringLiteral("a push showed no page; %1")
                .arg(InProcessApp::screenshot(window, QStringLiteral("detail-page-bench-no-page"))));
        return 1;
    }

    const QList<double> emptyFloor = timedEmptyRepaints(window, swaps, kMoves);
    const QList<double> emptyFading = timedEmptyFadingChanges(window, swaps, kMoves);

    say(QString());
    sayMachine(frames);
    say(QStringLiteral("catalogue %1 rows added; the film is held %2 times").arg(rows).arg(copies));
    say(pushLine(QStringLiteral("push to page shown, backend answering"), answering));
    say(pushLine(QStringLiteral("push to page shown, backend gone"), gone));
    say(keyLine(QStringLiteral("page arrows"), moves, kKeyTargetMs));
    say(floorLine(QStringLiteral("floor: the same page repainted, request to frame"), floor));
    say(floorLine(
        QStringLiteral("floor: a 200 ms fade changed as the arrows follow each other, change to frame"),
        fading));
    say(floorLine(QStringLiteral("floor: the window emptied and repainted, request to frame"), emptyFloor));
    say(floorLine(QStringLiteral("floor: the window emptied, a 200 ms fade changed as the arrows follow each "
                                 "other"),
                  emptyFading));
    started->engine.reset();
    return 0;
}
