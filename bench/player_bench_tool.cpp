// Player benchmark, in-process against the dev environment under an X display
// (xvfb-run): the app is started and onboarded once, then
//  - play to first frame: a dev film and a live channel without a list through
//    the play launcher, and a catch-up programme pushed on the player route,
//    each N times; every run split into launch (the opener's call to the route
//    push), admission (push to the engine's open) and engine (open to the first
//    frame drawn by the video view), reported as median and p90;
//  - zapping: the dev live channels opened as a list, then Z Arrow-Down zaps,
//    each timed from the key press to the first frame drawn of the new
//    channel and split into debounce (press to the switch starting), backend
//    (the previous registration stopped and the new one started), address
//    (the address resolved, the engine stopped and the new address started)
//    and frame (the engine's start of the address to its first frame drawn);
//  - overlay: a film playing with the controls up for a while, and a live
//    channel with catch-up and a programme on air with the controls up (its
//    programme bar and time text follow the clock every second); the time
//    of each frame's scene synchronisation and rendering, as p99 and max; the
//    film's run again with the statistics panel open (16 engine properties
//    read every 700 ms);
//  - hand-over: the dev series' first episode playing with the second as its
//    next episode, "Play Now" asked N times, each timed to the first frame
//    drawn by the next episode's page and split into route (the ask to the
//    new page, with the watched mark, the completed progress, the engine's
//    teardown and the stream's release), admission (the new page to its
//    engine's open) and engine (open to the first frame drawn).
//
//   tavix-player-bench [--runs N] [--zaps Z] [--overlay-seconds S] [--media DIR]
//
// Targets: median play to first frame <= 1.0 s on loopback for the film and
// the live channel; median zap to first frame <= 0.7 s; no overlay frame's
// sync and render over 16 ms; median hand-over to the next episode's first
// frame <= 1.5 s.

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <clocale>
#include <optional>

#include "base/time/local_time_zone.h"
#include "core/player/replay_url.h"
#include "core/router/route_channels.h"
#include "data/local/app_database.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"
#include "support/in_process_bench.h"
#include "support/live_rows.h"
#include "support/player_road_world.h"

using namespace tavix::bench;
using tavix::e2e::findVisible;
using tavix::e2e::InProcessApp;

namespace {

constexpr int kStepMs = 60'000;
constexpr int kSyncMs = 300'000;
constexpr double kFirstFrameTargetMs = 1000;
constexpr double kZapTargetMs = 700;
constexpr double kFrameTargetMs = 16;
constexpr double kHandOverTargetMs = 1500;

struct Split {
    double launch = 0;
    double admission = 0;
    double engine = 0;
    double total() const { return launch + admission + engine; }
};

struct ZapSplit {
    double debounce = 0;
    double backend = 0;
    double address = 0;
    double frame = 0;
    double total() const { return debounce + backend + address + frame; }
};

// The visible player page whose session is not `other`, if one is shown.
QQuickItem* otherPlayerPage(QQuickItem* root, QObject* other) {
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == QLatin1String("playerScreen") &&
        root->property("viewModel").value<QObject*>() != other)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = otherPlayerPage(child, other))
            return found;
    }
    return nullptr;
}

// The episodes of the dev series as the panel lists them ("get_series_info"),
// as the player's launch maps; episode i's map carries episode i+1 as its
// next one. Empty when the panel does not answer.
QList<QVariantMap> episodeChain(tavix::fakes::DevEnvironment& world, const QString& seriesRowId,
                                const QString& seriesId) {
    QUrl address(world.panelUrl() + QStringLiteral("/player_api.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("username"), world.panelUsername());
    query.addQueryItem(QStringLiteral("password"), world.panelPassword());
    query.addQueryItem(QStringLiteral("action"), QStringLiteral("get_series_info"));
    query.addQueryItem(QStringLiteral("series_id"), seriesId);
    address.setQuery(query);
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(address));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, kStepMs)) {
        reply->abort();
        return {};
    }
    const QJsonObject info = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    const QJsonArray firstSeason =
        info.value(QStringLiteral("episodes")).toObject().value(QStringLiteral("1")).toArray();
    QList<QVariantMap> maps;
    for (const QJsonValue& value : firstSeason) {
        const QJsonObject episode = value.toObject();
        const QString id = episode.value(QStringLiteral("id")).toVariant().toString();
        if (id.isEmpty())
            continue;
        maps.append({{QStringLiteral("streamUrl"),
                      world.panelUrl() + QStringLiteral("/series/%1/%2/%3.%4")
                                             .arg(world.panelUsername(), world.panelPassword(), id,
                                                  episode.value(QStringLiteral("container_extension"))
                                                      .toString(QStringLiteral("mp4")))},
                     {QStringLiteral("title"), episode.value(QStringLiteral("title")).toString()},
                     {QStringLiteral("channelId"), seriesRowId},
                     {QStringLiteral("episodeId"), id},
                     {QStringLiteral("episodeSeason"), 1},
                     {QStringLiteral("episodeNumber"), episode.value(QStringLiteral("episode_num")).toInt()},
                     {QStringLiteral("skipResumeRestore"), true}});
    }
    for (QVariantMap& map : maps)
        map.insert(QStringLiteral("seriesTotalEpisodeCount"), maps.size());
    for (qsizetype i = maps.size() - 2; i >= 0; --i)
        maps[i].insert(QStringLiteral("nextEpisode"), maps.at(i + 1));
    return maps;
}

class PlayerBench {
public:
    PlayerBench(QQuickWindow* window, QObject* appRoot, QObject* opener)
        : m_window(window), m_appRoot(appRoot), m_opener(opener) {
        m_router = appRoot->property("router").value<QObject*>();
    }

    QQuickItem* playerPage() const {
        return findVisible(m_window->contentItem(), QStringLiteral("playerScreen"));
    }
    QObject* session() const {
        QQuickItem* page = playerPage();
        return page ? page->property("viewModel").value<QObject*>() : nullptr;
    }

    // One play to first frame; `start` makes the launch happen. None when a
    // step does not come.
    std::optional<Split> once(const std::function<void()>& start) {
        QElapsedTimer clock;
        std::optional<double> pushedAt;
        std::optional<double> openedAt;
        std::optional<double> drawnAt;
        // Each step is looked for at least every millisecond.
        clock.start();
        start();
        QPointer<QQuickItem> page;
        QPointer<QObject> current;
        QPointer<QQuickItem> video;
        const bool done = waitClosely(
            [&] {
                if (!page) {
                    page = playerPage();
                    if (!page)
                        return false;
                    pushedAt = double(clock.nsecsElapsed()) / 1e6;
                    video = findVisible(page, QStringLiteral("playerVideo"));
                }
                if (!current)
                    current = page->property("viewModel").value<QObject*>();
                if (!openedAt && current && current->property("opened").toBool())
                    openedAt = double(clock.nsecsElapsed()) / 1e6;
                if (openedAt && video && video->property("pictureShown").toBool())
                    drawnAt = double(clock.nsecsElapsed()) / 1e6;
                return drawnAt.has_value();
            },
            kStepMs);
        leave();
        if (!done)
            return std::nullopt;
        return Split{*pushedAt, *openedAt - *pushedAt, *drawnAt - *openedAt};
    }

    void leave() {
        // A page that does not go shows as the next run's failure.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                if (QObject* current = session())
                    QMetaObject::invokeMethod(current, "exit");
                QTest::qWait(100);
                return playerPage() == nullptr;
            },
            kStepMs));
        // The stream's release and the page's teardown settle before the next run.
        QTest::qWait(300);
    }

    // One Arrow-Down zap of the live list on screen, to `target` (the next
    // index). None when a step does not come.
    std::optional<ZapSplit> zapDown(int target) {
        QQuickItem* page = playerPage();
        QObject* current = session();
        QQuickItem* video = page ? findVisible(page, QStringLiteral("playerVideo")) : nullptr;
        QObject* engine = current ? current->property("player").value<QObject*>() : nullptr;
        if (!video || !engine)
            return std::nullopt;
        QSignalSpy started(engine, SIGNAL(fileStarted()));
        QSignalSpy drawn(video, SIGNAL(firstFrameDrawn()));
        page->forceActiveFocus();
        std::optional<double> switchedAt;
        std::optional<double> registeredAt;
        std::optional<double> startedAt;
        std::optional<double> drawnAt;
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(m_window, Qt::Key_Down);
        const bool done = waitClosely(
            [&] {
                const double now = double(clock.nsecsElapsed()) / 1e6;
                if (!switchedAt && current->property("switchingChannel").toBool())
                    switchedAt = now;
                if (switchedAt && !registeredAt && current->property("liveIndex").toInt() == target)
                    registeredAt = now;
                if (registeredAt && !startedAt && !started.isEmpty())
                    startedAt = now;
                if (startedAt && !drawnAt && !drawn.isEmpty())
                    drawnAt = now;
                return drawnAt.has_value();
            },
            kStepMs);
        // The switch's hold ends before the next press, which would otherwise
        // only be queued.
        const bool settled =
            QTest::qWaitFor([&] { return !current->property("switchingChannel").toBool(); }, kStepMs);
        if (!done || !settled)
            return std::nullopt;
        return ZapSplit{*switchedAt, *registeredAt - *switchedAt, *startedAt - *registeredAt,
                        *drawnAt - *startedAt};
    }

    // One hand-over from the episode `first` opens to its next episode's
    // first frame. None when a step does not come.
    std::optional<Split> handOver(const QVariantMap& first) {
        push(first);
        const bool playing = QTest::qWaitFor(
            [&] {
                QQuickItem* video = findVisible(m_window->contentItem(), QStringLiteral("playerVideo"));
                QObject* current = session();
                return current && current->property("playing").toBool() && video &&
                       video->property("pictureShown").toBool();
            },
            kStepMs);
        QPointer<QObject> previous = session();
        if (!playing || !previous) {
            leave();
            return std::nullopt;
        }
        std::optional<double> pageAt;
        std::optional<double> openedAt;
        std::optional<double> drawnAt;
        QPointer<QQuickItem> page;
        QPointer<QObject> next;
        QPointer<QQuickItem> video;
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(previous, "playNextEpisodeNow");
        const bool done = waitClosely(
            [&] {
                const double now = double(clock.nsecsElapsed()) / 1e6;
                if (!page) {
                    page = otherPlayerPage(m_window->contentItem(), previous);
                    if (!page)
                        return false;
                    pageAt = now;
                    next = page->property("viewModel").value<QObject*>();
                    video = findVisible(page, QStringLiteral("playerVideo"));
                }
                if (!openedAt && next && next->property("opened").toBool())
                    openedAt = now;
                if (openedAt && video && video->property("pictureShown").toBool())
                    drawnAt = now;
                return drawnAt.has_value();
            },
            kStepMs);
        // The old page leaves the stack on its own; the new one is left here.
        static_cast<void>(QTest::qWaitFor([&] { return previous.isNull(); }, kStepMs));
        leave();
        if (!done)
            return std::nullopt;
        return Split{*pageAt, *openedAt - *pageAt, *drawnAt - *openedAt};
    }

    // The frames of the page on screen with its controls kept up for
    // `seconds`; each frame's synchronisation and rendering.
    QList<double> overlayFrames(FrameTimes& frames, int seconds) {
        QElapsedTimer overlay;
        overlay.start();
        frames.take();
        frames.record(true);
        while (overlay.elapsed() < qint64(seconds) * 1000) {
            if (QObject* current = session())
                QMetaObject::invokeMethod(current, "showControlsAndResetTimer");
            QTest::qWait(1000);
        }
        frames.record(false);
        return frames.take();
    }

    void play(const QString& channelId) {
        QMetaObject::invokeMethod(m_opener, "play", Q_ARG(QString, channelId));
    }
    void push(const QVariantMap& launch) {
        QMetaObject::invokeMethod(m_router, "push", Q_ARG(QString, QStringLiteral("/player")),
                                  Q_ARG(QVariant, QVariant(launch)));
    }

private:
    QQuickWindow* m_window;
    QObject* m_appRoot;
    QObject* m_opener;
    QObject* m_router = nullptr;
};

void reportZaps(const QList<ZapSplit>& zaps) {
    QList<double> debounce, backend, address, frame, total;
    for (const ZapSplit& zap : zaps) {
        debounce << zap.debounce;
        backend << zap.backend;
        address << zap.address;
        frame << zap.frame;
        total << zap.total();
    }
    say(QStringLiteral("%1  zaps %2").arg(QStringLiteral("zap"), -10).arg(zaps.size()));
    const auto row = [](const QString& label, const QList<double>& values) {
        say(QStringLiteral("  %1 median %2 ms   p90 %3 ms")
                .arg(label, -10)
                .arg(median(values), 8, 'f', 1)
                .arg(percentile(values, 0.9), 8, 'f', 1));
    };
    row(QStringLiteral("debounce"), debounce);
    row(QStringLiteral("backend"), backend);
    row(QStringLiteral("address"), address);
    row(QStringLiteral("frame"), frame);
    row(QStringLiteral("total"), total);
    say(QStringLiteral("  target median <= %1 ms: %2")
            .arg(kZapTargetMs, 0, 'f', 0)
            .arg(!total.isEmpty() && median(total) <= kZapTargetMs ? QStringLiteral("met")
                                                                   : QStringLiteral("MISSED")));
}

void reportOverlay(const QString& name, int seconds, const QList<double>& frameMs) {
    const double worst = frameMs.isEmpty() ? 0 : *std::max_element(frameMs.cbegin(), frameMs.cend());
    say(QStringLiteral("%1 %2 s, %3 frames: sync+render p99 %4 ms, max %5 ms; target <= %6 ms: %7")
            .arg(name, -9)
            .arg(seconds)
            .arg(frameMs.size())
            .arg(percentile(frameMs, 0.99), 0, 'f', 2)
            .arg(worst, 0, 'f', 2)
            .arg(kFrameTargetMs, 0, 'f', 0)
            .arg(!frameMs.isEmpty() && worst <= kFrameTargetMs ? QStringLiteral("met")
                                                               : QStringLiteral("MISSED")));
}

void report(const QString& name, const QList<Split>& runs, std::optional<double> target,
            const QString& firstStep = QStringLiteral("launch")) {
    QList<double> launch, admission, engine, total;
    for (const Split& run : runs) {
        launch << run.launch;
        admission << run.admission;
        engine << run.engine;
        total << run.total();
    }
    say(QStringLiteral("%1  runs %2").arg(name, -10).arg(runs.size()));
    const auto row = [](const QString& label, const QList<double>& values) {
        say(QStringLiteral("  %1 median %2 ms   p90 %3 ms")
                .arg(label, -10)
                .arg(median(values), 8, 'f', 1)
                .arg(percentile(values, 0.9), 8, 'f', 1));
    };
    row(firstStep, launch);
    row(QStringLiteral("admission"), admission);
    row(QStringLiteral("engine"), engine);
    row(QStringLiteral("total"), total);
    if (target)
        say(QStringLiteral("  target median <= %1 ms: %2")
                .arg(*target, 0, 'f', 0)
                .arg(median(total) <= *target ? QStringLiteral("met") : QStringLiteral("MISSED")));
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Player play-to-first-frame and overlay benchmark"));
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each kind (default 20)."),
                                  QStringLiteral("n"), QStringLiteral("20"));
    QCommandLineOption zapsOption(QStringLiteral("zaps"),
                                  QStringLiteral("Arrow-Down zaps through the live list (default 20)."),
                                  QStringLiteral("n"), QStringLiteral("20"));
    QCommandLineOption overlayOption(QStringLiteral("overlay-seconds"),
                                     QStringLiteral("Seconds of the overlay run (default 60)."),
                                     QStringLiteral("s"), QStringLiteral("60"));
    QCommandLineOption mediaOption(
        QStringLiteral("media"), QStringLiteral("Folder of the encoded dev media (kept between runs)."),
        QStringLiteral("dir"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-media")));
    parser.addOptions({runsOption, zapsOption, overlayOption, mediaOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int zapCount = std::max(1, parser.value(zapsOption).toInt());
    const int overlaySeconds = std::max(1, parser.value(overlayOption).toInt());

    tavix::fakes::DevEnvironmentOptions options = tavix::e2e::playerRoadWorld(parser.value(mediaOption));
    options.streamLimit = 0;
    say(QStringLiteral("Preparing the dev media in %1 ...").arg(options.media.folder));
    tavix::fakes::DevEnvironment world(options);
    if (!world.start() || !world.media().isEncoded()) {
        say(QStringLiteral("the dev environment did not start: %1 %2")
                .arg(world.errorString(), world.media().problem()));
        return 1;
    }

    InProcessApp host(world.backendUrl());
    auto engine = host.start();
    QQuickWindow* window = engine ? InProcessApp::windowOf(*engine) : nullptr;
    if (!window || !QTest::qWaitForWindowExposed(window)) {
        say(QStringLiteral("the app did not start"));
        return 1;
    }
    FrameTimes frames(window);
    say(QStringLiteral("Onboarding ..."));
    if (!InProcessApp::onboard(window,
                               {world.demoEmail(), world.demoPassword(), QStringLiteral("Bench"),
                                world.panelUrl(), world.panelUsername(), world.panelPassword()},
                               QStringLiteral("player-bench"), kStepMs, kSyncMs)) {
        say(QStringLiteral("onboarding failed"));
        return 1;
    }
    const QString catalogue = QDir(host.dataDir()).filePath(QLatin1String(tavix::AppDatabase::kFileName));
    QString film;
    QString live;
    // Missing rows are reported just below.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            film = InProcessApp::firstDatabaseValue(
                catalogue, "SELECT id FROM local_channels WHERE type = 'movie' ORDER BY id LIMIT 1");
            live = InProcessApp::firstDatabaseValue(
                catalogue, "SELECT id FROM local_channels WHERE type = 'live' ORDER BY id LIMIT 1");
            return !film.isEmpty() && !live.isEmpty();
        },
        kSyncMs));
    QQuickItem* rootItem = InProcessApp::appRootItem(window->contentItem());
    QObject* appRoot = rootItem ? rootItem->property("appRoot").value<QObject*>() : nullptr;
    QObject* opener = nullptr;
    if (appRoot)
        QMetaObject::invokeMethod(appRoot, "createViewModel", Q_RETURN_ARG(QObject*, opener),
                                  Q_ARG(QString, QStringLiteral("ChannelPlayOpener")),
                                  Q_ARG(QVariantMap, QVariantMap()), Q_ARG(QObject*, rootItem));
    if (film.isEmpty() || live.isEmpty() || !opener) {
        say(QStringLiteral("no film or live channel to play"));
        return 1;
    }

    QString archived;
    for (const QJsonValue& value : world.panel().liveStreams()) {
        if (value.toObject().value(QLatin1String("tv_archive")).toInt() == 1) {
            archived = value.toObject().value(QLatin1String("stream_id")).toVariant().toString();
            break;
        }
    }
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QDateTime programmeStart = QDateTime::fromSecsSinceEpoch(now - now % 3600 - 7200);
    const QVariantMap catchUp{
        {QStringLiteral("streamUrl"),
         world.panelUrl() + QStringLiteral("/timeshift/%1/%2/60/%3/%4.ts")
                                .arg(world.panelUsername(), world.panelPassword(),
                                     tavix::replay_url::formatPathStamp(programmeStart), archived)},
        {QStringLiteral("title"), QStringLiteral("Earlier today")},
        {QStringLiteral("isLive"), false},
        {QStringLiteral("expectedDurationSeconds"), 3600}};

    PlayerBench bench(window, appRoot, opener);
    // One unmeasured opening of each kind: the engine's library and the
    // shaders are loaded once per process, not per playback.
    bench.once([&] { bench.play(film); });
    bench.once([&] { bench.play(live); });

    QList<Split> films, lives, replays;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        if (auto split = bench.once([&] { bench.play(film); }))
            films << *split;
        else
            ++failures;
        if (auto split = bench.once([&] { bench.play(live); }))
            lives << *split;
        else
            ++failures;
        if (!archived.isEmpty()) {
            if (auto split = bench.once([&] { bench.push(catchUp); }))
                replays << *split;
            else
                ++failures;
        }
    }

    // Zapping: the live channels as the live screens open them, Arrow Down
    // from one to the next (round the end of the list).
    const QList<tavix::Channel> liveList = tavix::e2e::syncedLiveRows(catalogue);
    QList<ZapSplit> zaps;
    if (liveList.size() >= 2) {
        bench.push({{QStringLiteral("streamUrl"), QString()},
                    {QStringLiteral("title"), liveList.first().name()},
                    {QStringLiteral("channelId"), liveList.first().id()},
                    {QStringLiteral("isLive"), true},
                    {QStringLiteral("liveChannels"), QVariant::fromValue(tavix::RouteChannels{liveList})},
                    {QStringLiteral("liveInitialIndex"), 0}});
        const bool playing = QTest::qWaitFor(
            [&] {
                QQuickItem* video = findVisible(window->contentItem(), QStringLiteral("playerVideo"));
                return video && video->property("pictureShown").toBool();
            },
            kStepMs);
        if (!playing) {
            say(QStringLiteral("the live list never showed a picture"));
            ++failures;
        } else {
            int index = 0;
            // One unmeasured zap: the first switch's credentials and source
            // list are fetched once per page.
            for (int zap = 0; zap <= zapCount; ++zap) {
                index = (index + 1) % int(liveList.size());
                const std::optional<ZapSplit> split = bench.zapDown(index);
                if (!split) {
                    ++failures;
                    break;
                }
                if (zap > 0)
                    zaps << *split;
            }
        }
        bench.leave();
    } else {
        say(QStringLiteral("too few live channels to zap"));
        ++failures;
    }

    // The hand-over: the series' first episode, "Play Now" to the second.
    QList<Split> handOvers;
    const QString seriesRow = InProcessApp::firstDatabaseValue(
        catalogue, "SELECT id FROM local_channels WHERE type = 'series' ORDER BY id LIMIT 1");
    const QString seriesId = InProcessApp::firstDatabaseValue(
        catalogue, "SELECT xtream_id FROM local_channels WHERE type = 'series' ORDER BY id LIMIT 1");
    const QList<QVariantMap> chain = episodeChain(world, seriesRow, seriesId);
    if (chain.size() >= 2) {
        // One unmeasured hand-over: the series' first watched mark and
        // history calls warm the backend's paths once per process.
        bench.handOver(chain.first());
        for (int run = 0; run < runs; ++run) {
            if (auto split = bench.handOver(chain.first()))
                handOvers << *split;
            else
                ++failures;
        }
    } else {
        say(QStringLiteral("the dev series has no two episodes to hand over between"));
        ++failures;
    }

    // The overlay: a film playing with its controls kept up.
    bench.play(film);
    if (!QTest::qWaitFor(
            [&] {
                QQuickItem* video = findVisible(window->contentItem(), QStringLiteral("playerVideo"));
                return video && video->property("pictureShown").toBool();
            },
            kStepMs)) {
        say(QStringLiteral("the overlay's film never showed a picture"));
        return 1;
    }
    const QList<double> frameMs = bench.overlayFrames(frames, overlaySeconds);
    // The same with the statistics panel open: its rows are read from the
    // engine every 700 ms on this thread.
    QList<double> statsFrameMs;
    bool statsShown = false;
    if (QObject* current = bench.session()) {
        QMetaObject::invokeMethod(current, "toggleStats");
        statsShown =
            QTest::qWaitFor([&] { return !current->property("statsRows").toList().isEmpty(); }, kStepMs);
        if (statsShown)
            statsFrameMs = bench.overlayFrames(frames, overlaySeconds);
        QMetaObject::invokeMethod(current, "toggleStats");
    }
    if (!statsShown) {
        say(QStringLiteral("the statistics panel never filled"));
        ++failures;
    }
    // The floor under it: the same film once its controls have hidden, the
    // video alone on the page.
    QList<double> videoAloneMs;
    if (QTest::qWaitFor(
            [&] {
                QObject* current = bench.session();
                return current && !current->property("controlsVisible").toBool();
            },
            kStepMs)) {
        QTest::qWait(500);
        frames.take();
        frames.record(true);
        QTest::qWait(overlaySeconds * 1000);
        frames.record(false);
        videoAloneMs = frames.take();
    }
    // The overlay over a paused picture: controls shown, hidden and shown
    // again for a while; the surface must not be drawn again meanwhile.
    std::optional<int> pausedDraws;
    if (QObject* current = bench.session()) {
        QMetaObject::invokeMethod(current, "togglePlayback");
        QTest::qWait(1500);
        QQuickItem* surface = findVisible(window->contentItem(), QStringLiteral("videoSurface"));
        if (surface && !current->property("playing").toBool()) {
            const int before = surface->property("draws").toInt();
            for (int i = 0; i < 10; ++i) {
                QMetaObject::invokeMethod(current, "showControlsAndResetTimer");
                QTest::qWait(1000);
            }
            pausedDraws = surface->property("draws").toInt() - before;
        }
    }
    bench.leave();

    // The live overlay: an archived channel with a programme on air, its
    // programme bar and time text following the clock every second.
    int archivedIndex = -1;
    for (int i = 0; i < liveList.size() && archivedIndex < 0; ++i) {
        const tavix::Channel& channel = liveList.at(i);
        if (channel.tvArchive() && channel.epg() && channel.epg()->currentProgram())
            archivedIndex = i;
    }
    QList<double> liveFrameMs;
    bool liveOverlayShown = false;
    if (archivedIndex >= 0) {
        bench.push({{QStringLiteral("streamUrl"), QString()},
                    {QStringLiteral("title"), liveList.at(archivedIndex).name()},
                    {QStringLiteral("channelId"), liveList.at(archivedIndex).id()},
                    {QStringLiteral("isLive"), true},
                    {QStringLiteral("liveChannels"), QVariant::fromValue(tavix::RouteChannels{liveList})},
                    {QStringLiteral("liveInitialIndex"), archivedIndex}});
        liveOverlayShown = QTest::qWaitFor(
            [&] {
                QObject* current = bench.session();
                QQuickItem* video = findVisible(window->contentItem(), QStringLiteral("playerVideo"));
                return current && current->property("timeshiftCapable").toBool() && video &&
                       video->property("pictureShown").toBool();
            },
            kStepMs);
        if (liveOverlayShown)
            liveFrameMs = bench.overlayFrames(frames, overlaySeconds);
        bench.leave();
    }
    if (!liveOverlayShown) {
        say(QStringLiteral("no archived live channel showed its programme bar"));
        ++failures;
    }

    say(QString());
    sayMachine(frames);
    say(
        QStringLiteral("play to first frame (launch: opener to route push; admission: push to engine open; "
                       "engine: open to first frame drawn)"));
    report(QStringLiteral("film"), films, kFirstFrameTargetMs);
    report(QStringLiteral("live"), lives, kFirstFrameTargetMs);
    report(QStringLiteral("catch-up"), replays, std::nullopt);
    say(
        QStringLiteral("zap to first frame (debounce: key press to the switch starting; backend: stop and "
                       "start of the registration; address: address resolved and engine restarted on it; "
                       "frame: start of the address to its first frame drawn)"));
    reportZaps(zaps);
    say(
        QStringLiteral("hand-over to the next episode's first frame (route: \"Play Now\" to the next page, "
                       "with the watched mark, completed progress, engine teardown and stream release; "
                       "admission: the new page to its engine's open; engine: open to first frame drawn)"));
    report(QStringLiteral("hand-over"), handOvers, kHandOverTargetMs, QStringLiteral("route"));
    reportOverlay(QStringLiteral("overlay"), overlaySeconds, frameMs);
    reportOverlay(QStringLiteral("overlay with statistics"), overlaySeconds, statsFrameMs);
    reportOverlay(QStringLiteral("video alone (floor)"), overlaySeconds, videoAloneMs);
    say(pausedDraws
            ? QStringLiteral("paused picture under 10 s of overlay changes: drawn %1 times; target 0: %2")
                  .arg(*pausedDraws)
                  .arg(*pausedDraws == 0 ? QStringLiteral("met") : QStringLiteral("MISSED"))
            : QStringLiteral("paused picture: the film did not pause"));
    reportOverlay(QStringLiteral("live bar"), overlaySeconds, liveFrameMs);
    if (failures > 0)
        say(QStringLiteral("%1 run(s) or zap(s) never reached a first frame").arg(failures));
    engine.reset();
    return failures > 0 ? 1 : 0;
}
