/*
 * Helpers for benchmarks that run the app inside their own process: they fill its database with a
 * large catalogue, start it, send it key presses and repaint requests, and time the frames that
 * follow. growWorld first takes the app through onboarding against the dev environment and adds
 * the rows once that run has ended; startAtHome then opens the app on the grown folder. The
 * latency functions read a SwapClock stamped from the window's signals, while FrameTimes gathers
 * render durations under a mutex. The line functions turn such samples into printed figures, some
 * with a verdict against a target.
 */
#include "support/in_process_bench.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSysInfo>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/text/search_fold.h"
#include "data/local/app_database.h"
#include "data/local/local_account_repository.h"
#include "fakes/dev/dev_environment.h"
#include "fakes/dev/dev_picture_server.h"
#include "support/in_process_app.h"

namespace tavix::bench {

namespace {

// Distinct posters the grown catalogue points at.
constexpr int kPosterKinds = 400;

// Follows both the visual children and the QObject children, since an item may be reachable
// through only one of the two. The seen set keeps an item reached both ways from being listed
// twice.
void collectNamed(QObject* root, const QString& name, QSet<QQuickItem*>& seen, QList<QQuickItem*>& found) {
    if (!root)
        return;
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        if (seen.contains(item))
            return;
        seen.insert(item);
        if (item->objectName() == name)
            found << item;
        for (QQuickItem* child : item->childItems())
            collectNamed(child, name, seen, found);
    }
    for (QObject* child : root->children())
        collectNamed(child, name, seen, found);
}

}  // namespace

void say(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Nearest rank, without interpolation: for 50 values and a share of 0.95 the index is ceil(47.5) -
// 1 = 47, the third largest. The clamp covers a share of 0, which would give -1. The list is taken
// by value because it is sorted here.
double percentile(QList<double> values, double share) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = qsizetype(std::ceil(share * double(values.size()))) - 1;
    return values.at(std::clamp<qsizetype>(index, 0, values.size() - 1));
}

// An even count gives the mean of the two middle values: 4, 6, 8, 20 give 7.
double median(QList<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

QString cpuModel() {
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
        }
    }
    // Not every architecture's cpuinfo has a "model name" line, so the plain architecture name
    // stands in.
    return QSysInfo::currentCpuArchitecture();
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    // The first three fields are the averages over 1, 5 and 15 minutes; the process counts after
    // them are cut off.
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
               : QString();
}

namespace {
// The key is passed with its colon, so cutting at its length leaves the padded number and its
// unit: "VmRSS:  204800 kB" gives 200 MB. An unreadable file or a missing key gives 0.
double statusMb(const QByteArray& key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}
}  // namespace

double residentMb() {
    return statusMb("VmRSS:");
}

// The part of the resident memory that maps files, such as program code and libraries, which is
// already counted in residentMb.
double residentFileMb() {
    return statusMb("RssFile:");
}

// Tests done before the clock, so a condition that already holds succeeds whatever the timeout. It
// is polled between rounds of events, on the calling thread.
bool waitClosely(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    // Wakes the loop every millisecond. WaitForMoreEvents would otherwise block until some other
    // event came, leaving both done and the timeout unchecked; it also bounds how late a change is
    // noticed while the loop is idle.
    tick.start(1);
    while (!done()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // processEvents does not by itself deliver these, so objects given to deleteLater would
        // pile up for as long as the wait runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QList<QQuickItem*> namedItems(QObject* root, const QString& name) {
    QSet<QQuickItem*> seen;
    QList<QQuickItem*> found;
    collectNamed(root, name, seen, found);
    return found;
}

// Works in scene coordinates, so scrolling and the transforms of parent items count. Any overlap
// with the window is enough; an item covered by another one still passes.
bool onScreen(QQuickWindow* window, QQuickItem* item) {
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
        .intersects(QRectF(0, 0, window->width(), window->height()));
}

// A sample runs from the start of the scene graph's synchronizing to the end of its rendering, so
// the swap and any wait for the display stay out of it. The direct connections run these lambdas
// on the thread that renders, which may not be the one calling record and take; hence the mutex.
FrameTimes::FrameTimes(QQuickWindow* window) {
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [this] {
            const QMutexLocker lock(&m_mutex);
            m_frame.start();
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::afterRendering, window,
        [this] {
            const QMutexLocker lock(&m_mutex);
            if (m_renderer.isEmpty()) {
                // glGetString needs a current context, and the rendering thread has one at this
                // point. Under another graphics API there is none, and the name stays empty.
                if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
                    const auto* name = context->functions()->glGetString(GL_RENDERER);
                    const auto* version = context->functions()->glGetString(GL_VERSION);
                    m_renderer = QStringLiteral("%1 (%2)").arg(
                        QString::fromLatin1(reinterpret_cast<const char*>(name)),
                        QString::fromLatin1(reinterpret_cast<const char*>(version)));
                }
            }
            if (m_recording && m_frame.isValid())
                m_samples << double(m_frame.nsecsElapsed()) / 1e6;
        },
        Qt::DirectConnection);
}

// Switches only the storing of samples. The frame timer and the renderer name go on without it,
// and samples already stored stay until take.
void FrameTimes::record(bool on) {
    const QMutexLocker lock(&m_mutex);
    m_recording = on;
}

// Hands over and empties the list under one lock, so no frame is lost between the two or returned
// twice.
QList<double> FrameTimes::take() {
    const QMutexLocker lock(&m_mutex);
    return std::exchange(m_samples, {});
}

QString FrameTimes::renderer() const {
    const QMutexLocker lock(&m_mutex);
    return m_renderer;
}

QString frameShareLine(const QString& what, const QList<double>& frames, double budgetMs,
                       double shareTarget) {
    if (frames.isEmpty())
        return QStringLiteral("%1: no frames").arg(what);
    const auto within =
        std::count_if(frames.begin(), frames.end(), [budgetMs](double ms) { return ms <= budgetMs; });
    // Frames exactly on the budget count as within it: 57 of 60 give 0.95, printed as 95.0 %,
    // which meets a target of 0.95.
    const double share = double(within) / double(frames.size());
    return QStringLiteral("%1: %2 frames, %3 % within %4 ms (p95 %5 ms, max %6 ms); target >= %7 %: %8")
        .arg(what)
        .arg(frames.size())
        .arg(share * 100, 0, 'f', 1)
        .arg(budgetMs)
        .arg(percentile(frames, 0.95), 0, 'f', 1)
        .arg(*std::max_element(frames.begin(), frames.end()), 0, 'f', 1)
        .arg(shareTarget * 100, 0, 'f', 0)
        .arg(share >= shareTarget ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

// Writes the rows straight into the database under dataDir, in one batch together with the
// categories and links. growWorld calls it after the app's engine is gone. Only the ids of the
// film categories are returned; the live ones are used here alone.
QStringList growCatalogue(const QString& dataDir, const QString& sourceId,
                          const tavix::fakes::DevPictureServer& pictures, CatalogueGrowth growth) {
    auto db = std::make_shared<tavix::AppDatabase>(dataDir);
    tavix::SqlBatch batch;
    QStringList categories;
    for (int c = 0; c < growth.filmCategories; ++c) {
        const QString id = QStringLiteral("bench-films-%1").arg(c);
        auto category = tavix::LocalCategoriesCompanion::insert(
            id, sourceId, QStringLiteral("Bench films %1").arg(c), QStringLiteral("movie"));
        category.displayOrder = 1000 + c;
        batch.insert(db->localCategories(), category);
        categories << id;
    }
    QStringList liveCategories;
    for (int c = 0; c < growth.liveCategories; ++c) {
        const QString id = QStringLiteral("bench-live-%1").arg(c);
        auto category = tavix::LocalCategoriesCompanion::insert(
            id, sourceId, QStringLiteral("Bench live %1").arg(c), QStringLiteral("live"));
        category.displayOrder = 2000 + c;
        batch.insert(db->localCategories(), category);
        liveCategories << id;
    }
    int films = 0;
    int lives = 0;
    for (int i = 0; i < growth.rows; ++i) {
        // With liveChannels at 0 or more, the first that many rows are live and the rest split
        // five to three into films and series: for 100, row 99 is live, row 100 (100 % 8 = 4) a
        // film and row 101 (remainder 5) a series. A negative value gives five films, three series
        // and two live rows in every ten.
        const int kind =
            growth.liveChannels >= 0 ? (i < growth.liveChannels ? 9 : (i % 8 < 5 ? 0 : 6)) : i % 10;
        const QString type = kind < 5   ? QStringLiteral("movie")
                             : kind < 8 ? QStringLiteral("series")
                                        : QStringLiteral("live");
        const QString name = QStringLiteral("Bench %1 %2").arg(type).arg(i);
        const QString id = QStringLiteral("bench-%1").arg(i);
        auto row = tavix::LocalChannelsCompanion::insert(id, sourceId, id, type, name, name, 100000 + i);
        row.searchName = tavix::searchFold(name);
        row.year = 1980 + i % 45;
        // Rows 0 and 400 share a picture, so the number of distinct addresses stays at 400 however
        // many rows are asked for.
        row.sourcePosterUrl =
            std::optional<QString>(pictures.pictureUrl(QStringLiteral("bench-%1").arg(i % kPosterKinds)));
        // The number counts up with the row, so no two films or series here share one; live rows
        // carry a group key instead.
        if (type != QLatin1String("live"))
            row.tmdbId = 5'000'000 + i;
        else
            row.liveGroupKey = tavix::searchFold(name);
        row.addedAt = QDateTime::fromSecsSinceEpoch(1600000000 + i);
        batch.insert(db->localChannels(), row);
        // The counter moves on only for live rows and so deals them out evenly: with 3 categories
        // the first and the fourth live row land in the same one. Films are dealt the same way
        // below, and series get no category.
        if (type == QLatin1String("live") && !liveCategories.isEmpty())
            batch.insert(db->localChannelCategories(),
                         tavix::LocalChannelCategoriesCompanion::insert(
                             id, liveCategories.at(lives++ % liveCategories.size())));
        if (type == QLatin1String("movie") && !categories.isEmpty())
            batch.insert(db->localChannelCategories(), tavix::LocalChannelCategoriesCompanion::insert(
                                                           id, categories.at(films++ % categories.size())));
    }
    QCoro::waitFor(db->batch(std::move(batch)));
    QCoro::waitFor(db->analyzeTables());
    // The weekly maintenance has run, as on most starts: the benchmarks
    // measure the screens, not a rebuild of the file beside them.
    QCoro::waitFor(tavix::LocalAccountRepository(db).markVacuumComplete());
    QCoro::waitFor(db->close());
    return categories;
}

// Defined here, where the types its unique pointers hold are complete, as their deletion requires.
GrownWorld::~GrownWorld() = default;

// Lets the app's own onboarding and sync write the account and source, then adds rows under that
// source. Each failed step prints its reason and returns null. A given settled predicate is waited
// for along with the home.
std::unique_ptr<GrownWorld> growWorld(const QString& name, CatalogueGrowth growth,
                                      const std::function<bool(QQuickWindow*)>& settled) {
    constexpr int kStepMs = 60'000;
    constexpr int kSyncMs = 300'000;
    using tavix::e2e::InProcessApp;
    auto grown = std::make_unique<GrownWorld>();
    tavix::fakes::DevEnvironmentOptions options;
    // The served catalogue only has to get through onboarding; the row count asked for comes from
    // growCatalogue afterwards.
    options.catalogue.films = 60;
    options.catalogue.liveChannels = 20;
    options.catalogue.series = 12;
    options.catalogue.categoriesPerKind = 2;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    grown->world = std::make_unique<tavix::fakes::DevEnvironment>(options);
    if (!grown->world->start()) {
        say(QStringLiteral("the dev environment did not start: %1").arg(grown->world->errorString()));
        return nullptr;
    }
    tavix::fakes::DevEnvironment& world = *grown->world;
    grown->host = std::make_unique<InProcessApp>(world.backendUrl());
    const QString file = QDir(grown->host->dataDir()).filePath(QLatin1String(tavix::AppDatabase::kFileName));
    {
        // The engine lives only in this block, so the app has ended before growCatalogue writes to
        // its database. The host and its data folder stay on in the result.
        auto engine = grown->host->start();
        QQuickWindow* window = engine ? InProcessApp::windowOf(*engine) : nullptr;
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            say(QStringLiteral("the app did not start"));
            return nullptr;
        }
        say(QStringLiteral("Onboarding ..."));
        if (!InProcessApp::onboard(window,
                                   {world.demoEmail(), world.demoPassword(), QStringLiteral("Bench"),
                                    world.panelUrl(), world.panelUsername(), world.panelPassword()},
                                   name, kStepMs, kSyncMs)) {
            say(QStringLiteral("onboarding failed"));
            return nullptr;
        }
        // The sync has written its state (else the next start syncs again,
        // and that sync removes the rows grown below) and the home shows.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                grown->sourceId = InProcessApp::firstDatabaseValue(
                    file,
                    "SELECT source_id FROM local_source_sync_states WHERE last_sync_at IS NOT NULL LIMIT 1");
                return !grown->sourceId.isEmpty() && InProcessApp::homeShown(window) &&
                       (!settled || settled(window));
            },
            kSyncMs));
        // Work the home started (the popular rows wait 2 s before they
        // fetch, the sync's deferred steps) ends while its container still
        // exists: resumed after the app closed, it would reach a container
        // that is gone.
        QTest::qWait(5000);
    }
    // Only a missing sync state stops the run: the wait above may also have timed out on the home
    // or on settled, with the id already read.
    if (grown->sourceId.isEmpty()) {
        say(QStringLiteral("the onboarding sync wrote no catalogue"));
        return nullptr;
    }
    say(QStringLiteral("Growing the catalogue to %1 rows ...").arg(growth.rows));
    grown->filmCategories = growCatalogue(grown->host->dataDir(), grown->sourceId, world.pictures(), growth);
    return grown;
}

// The parser itself ends the program on --help or an unknown option. Text that is not a number
// converts to 0 and so gives the minimum of 1000 rows, not the default.
int catalogueRowsArgument(const QCoreApplication& app, const QString& description) {
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Catalogue rows (default 300000)."),
                                  QStringLiteral("n"), QStringLiteral("300000"));
    parser.addOptions({rowsOption});
    parser.process(app);
    return std::max(1000, parser.value(rowsOption).toInt());
}

SwapClock::SwapClock(QQuickWindow* window) {
    // Started before the connections are made, since a rendering thread may run the lambdas as
    // soon as they exist.
    m_clock.start();
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [this] { m_syncing.store(double(m_clock.nsecsElapsed()) / 1e6); }, Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            // The time first: a reader that sees the frame counted must see
            // when it was swapped.
            m_lastSwap.store(double(m_clock.nsecsElapsed()) / 1e6);
            // A frame swapped after a change may have been synchronized before it and so not show
            // it. This keeps, next to the swap time, the moment the swapped content was taken from
            // the items.
            m_lastSwapSynced.store(m_syncing.load());
        },
        Qt::DirectConnection);
}

// Goes from the app's root item through its appRoot property to the router. A property that is
// missing or holds no object reads as null, so any broken step gives null instead of failing.
QObject* routerOf(QQuickWindow* window) {
    QQuickItem* root = tavix::e2e::InProcessApp::appRootItem(window->contentItem());
    QObject* appRoot = root ? root->property("appRoot").value<QObject*>() : nullptr;
    return appRoot ? appRoot->property("router").value<QObject*>() : nullptr;
}

// Expects a host whose folder has been through onboarding: it waits up to a minute for the home
// and does not sign in.
std::optional<StartedApp> startAtHome(tavix::e2e::InProcessApp& host) {
    using tavix::e2e::InProcessApp;
    StartedApp started;
    started.engine = host.start();
    started.window = started.engine ? InProcessApp::windowOf(*started.engine) : nullptr;
    if (!started.window ||
        !QTest::qWaitFor([&] { return InProcessApp::homeShown(started.window); }, 60'000)) {
        say(QStringLiteral("the app did not start again"));
        return std::nullopt;
    }
    started.router = routerOf(started.window);
    if (!started.router) {
        say(QStringLiteral("no router"));
        return std::nullopt;
    }
    return started;
}

// Time from the key press to the swap of a frame drawn after the focus moved: pressed at 100 ms,
// focus seen moved at 104 and the frame swapped at 118 give 18 ms. Gives nothing if the focus
// stays where it is, as at the end of a row, or if no such frame comes within 500 ms.
std::optional<double> timedMove(QQuickWindow* window, const SwapClock& swaps, int key) {
    QQuickItem* before = window->activeFocusItem();
    const double pressed = swaps.now();
    QTest::keyClick(window, Qt::Key(key));
    double movedAt = -1;
    const bool shown = waitClosely(
        [&] {
            // Stamped once, when a poll first sees the new focus. The frame is asked for from this
            // moment and not from the press, so that one drawn in between does not pass for the
            // move.
            if (movedAt < 0 && window->activeFocusItem() != before)
                movedAt = swaps.now();
            return movedAt >= 0 && swaps.drawnSince(movedAt);
        },
        500);
    if (!shown)
        return std::nullopt;
    return swaps.lastSwap() - pressed;
}

// Asks for a frame without changing an item, which gives the cost of a repaint alone to set beside
// timedMove. Requests that time out are left out, so the list may be shorter than times.
QList<double> timedRepaints(QQuickWindow* window, const SwapClock& swaps, int times) {
    QList<double> latencies;
    for (int i = 0; i < times; ++i) {
        // Apart like the arrows, so that each frame starts from an idle window.
        QTest::qWait(40);
        const double asked = swaps.now();
        window->update();
        if (waitClosely([&] { return swaps.drawnSince(asked); }, 500))
            latencies << swaps.lastSwap() - asked;
    }
    return latencies;
}

// Like timedRepaints, but each frame is caused by a property change that starts an animation. Only
// the first frame after the change is timed, not the 200 ms fade, so the next change may arrive
// while the last fade still runs.
QList<double> timedFadingChanges(QQuickWindow* window, const SwapClock& swaps, int times) {
    QQmlEngine* engine = qmlEngine(window->contentItem());
    // The window creates its content item in C++, so that item may know no engine, whereas a
    // window declared in QML does.
    if (!engine)
        engine = qmlEngine(window);
    if (!engine)
        return {};
    QQmlComponent component(engine);
    component.setData(QByteArrayLiteral("import QtQuick\n"
                                        "Rectangle {\n"
                                        "    property bool lit: false\n"
                                        "    width: 1; height: 1; color: \"white\"\n"
                                        "    opacity: lit ? 1 : 0.5\n"
                                        "    Behavior on opacity { NumberAnimation { duration: 200; "
                                        "easing.type: Easing.OutCubic } }\n"
                                        "}\n"),
                      QUrl());
    std::unique_ptr<QObject> created(component.create());
    auto* item = qobject_cast<QQuickItem*>(created.get());
    if (!item)
        return {};
    // The visual parent only makes the rectangle part of the scene; created still owns it. The
    // high z puts it above its siblings.
    item->setParentItem(window->contentItem());
    item->setZ(1e6);
    // Lets the frames caused by adding the rectangle pass before the first change is stamped.
    QTest::qWait(300);
    QList<double> latencies;
    for (int i = 0; i < times; ++i) {
        const double changed = swaps.now();
        // The property starts out false and is set to true in round 0, then alternates, so every
        // round is a real change and starts a fade.
        item->setProperty("lit", i % 2 == 0);
        if (waitClosely([&] { return swaps.drawnSince(changed); }, 500))
            latencies << swaps.lastSwap() - changed;
    }
    // Removed from the scene before created deletes it; the wait keeps the frames of the removal
    // out of whatever is measured next.
    item->setParentItem(nullptr);
    QTest::qWait(300);
    return latencies;
}

namespace {

// Runs `measure` with every item of the window hidden, then shows them again.
QList<double> withItemsHidden(QQuickWindow* window, const std::function<QList<double>()>& measure) {
    // Notes only the items that were visible, so those the app had hidden itself stay hidden
    // afterwards. The top-level items are enough, as hiding one hides everything below it.
    QList<QQuickItem*> hidden;
    for (QQuickItem* item : window->contentItem()->childItems()) {
        if (item->isVisible()) {
            item->setVisible(false);
            hidden << item;
        }
    }
    // An item that measure adds, such as the rectangle of timedFadingChanges, comes after the
    // hiding and is therefore drawn.
    const QList<double> latencies = measure();
    for (QQuickItem* item : hidden)
        item->setVisible(true);
    return latencies;
}

}  // namespace

QList<double> timedEmptyRepaints(QQuickWindow* window, const SwapClock& swaps, int times) {
    return withItemsHidden(window, [&] { return timedRepaints(window, swaps, times); });
}

QList<double> timedEmptyFadingChanges(QQuickWindow* window, const SwapClock& swaps, int times) {
    return withItemsHidden(window, [&] { return timedFadingChanges(window, swaps, times); });
}

// Call it after a frame has been rendered: until then FrameTimes has no renderer name, and that
// field prints empty.
void sayMachine(const FrameTimes& frames) {
    say(QStringLiteral("machine   %1, %2 cores, %3, load %4")
            .arg(cpuModel())
            .arg(QThread::idealThreadCount())
            .arg(QSysInfo::prettyProductName(), loadAverage()));
    say(QStringLiteral("renderer  %1, %2").arg(frames.renderer(), QGuiApplication::platformName()));
}

// Gives the same figures as keyLine but no verdict, since a floor is what the other figures are
// read against.
QString floorLine(const QString& what, const QList<double>& latencies) {
    if (latencies.isEmpty())
        return QStringLiteral("%1: no frames").arg(what);
    return QStringLiteral("%1: %2 frames, median %3 ms, p95 %4 ms, max %5 ms")
        .arg(what)
        .arg(latencies.size())
        .arg(median(latencies), 0, 'f', 1)
        .arg(percentile(latencies, 0.95), 0, 'f', 1)
        .arg(*std::max_element(latencies.begin(), latencies.end()), 0, 'f', 1);
}

QString keyLine(const QString& what, const QList<double>& latencies, double targetMs) {
    if (latencies.isEmpty())
        return QStringLiteral("%1: no moves").arg(what);
    // Below 20 moves this is simply the slowest one (19 moves: ceil(18.05) - 1 = 18, the last
    // index), so a single slow move decides the verdict. The comparison uses the unrounded value:
    // 50.04 prints as 50.0 and still misses a target of 50.
    const double p95 = percentile(latencies, 0.95);
    return QStringLiteral("%1: %2 moves, median %3 ms, p95 %4 ms, max %5 ms; target p95 <= %6 ms: %7")
        .arg(what)
        .arg(latencies.size())
        .arg(median(latencies), 0, 'f', 1)
        .arg(p95, 0, 'f', 1)
        .arg(*std::max_element(latencies.begin(), latencies.end()), 0, 'f', 1)
        .arg(targetMs, 0, 'f', 0)
        .arg(p95 <= targetMs ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

}  // namespace tavix::bench
