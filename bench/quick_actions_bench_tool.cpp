// Quick actions and favourites page benchmark, under an X display
// (xvfb-run): a 1280×800 window of poster cards with the quick-actions host
// over them (the blur on), its service over a FakeBackend.
//  - the menu key on a focused card, twenty times: from the key to the first
//    frame that shows the sheet;
//  - 200 arrow moves between the sheet's tiles: from the key to the frame
//    that shows the new focus;
//  - the floor under the tile moves: the same moves between two plain boxes
//    in the same window, the cards and the sheet hidden;
//  - the favourites page of 500 titles, ten times: from its creation to its
//    first frame; the sort switch (the page's re-sort) and its frame.
//
//   tavix-quick-actions-bench   (scripts/run-benchmarks runs it under xvfb-run)
//
// Targets: menu key to sheet frame <= 100 ms; key to frame <= 16 ms p95;
// favourites page first paint <= 150 ms; sort switch <= 5 ms.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/async/spawn.h"
#include "base/config/app_config.h"
#include "base/storage/memory_preference_store.h"
#include "base/storage/memory_secure_store.h"
#include "base/time/local_time_zone.h"
#include "core/auth/token_storage.h"
#include "core/favorites/favorites_page_model.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "fakes/backend/fake_backend.h"
#include "l10n/translations.h"
#include "models/profile.h"
#include "providers/content_quick_actions_service.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "support/in_process_bench.h"

using namespace tavix::bench;

namespace {

constexpr int kOpens = 20;
// An even number, so that Right and Left in turn end on the tile or box where they began.
constexpr int kMoves = 200;
constexpr int kPages = 10;
constexpr int kPageTitles = 500;
// The open, page and sort targets are held against the median in line(), while the key target goes
// to keyLine().
constexpr double kOpenTargetMs = 100;
constexpr double kKeyTargetMs = 16;
constexpr double kPageTargetMs = 150;
constexpr double kSortTargetMs = 5;

// main() reaches into this scene by the alias names on the window, so renaming an alias here means
// changing the matching property() string there. The names quickActions and opener are not defined
// in the scene: they are context properties of the engine. The floor row shows only while the
// backdrop is hidden, so one switch of the backdrop swaps the two scenes. The page slot lies
// inside the backdrop and is hidden with it.
const char* const kScene = R"(
import QtQuick
import Tavix
Window {
    width: 1280
    height: 800
    visible: true
    color: "#101318"
    property alias card: firstCard
    property alias host: host
    property alias pageSlot: pageSlot
    property alias backdrop: backdrop
    property alias floorBox: floorLeft
    Row {
        id: floorRow
        visible: !backdrop.visible
        x: 24
        y: 24
        spacing: 16
        Rectangle { id: floorLeft; width: 150; height: 225; color: activeFocus ? "white" : "#303540"; KeyNavigation.right: floorRight }
        Rectangle { id: floorRight; width: 150; height: 225; color: activeFocus ? "white" : "#303540"; KeyNavigation.left: floorLeft }
    }
    Item {
        id: backdrop
        anchors.fill: parent
        Grid {
            x: 24
            y: 24
            columns: 7
            spacing: 16
            ChannelCard { id: firstCard; width: 150; opensQuickActions: false; onQuickActionsRequested: ch => opener.show(ch); channel: ({ id: "m0", source_id: "A", name: "Film 0", type: "movie", tmdb_id: 100, created_at: "2026-01-01T00:00:00Z" }) }
            Repeater {
                model: 13
                ChannelCard { width: 150; channel: ({ id: "m" + (index + 1), source_id: "A", name: "Film " + (index + 1), type: "movie", created_at: "2026-01-01T00:00:00Z" }) }
            }
        }
        Item { id: pageSlot; anchors.fill: parent }
    }
    ContentQuickActionsHost {
        id: host
        anchors.fill: parent
        service: quickActions
        blurSource: backdrop
    }
}
)";

// Hands a card's request to the service as the app's singleton does (a
// JavaScript object arrives as a map).
class BenchOpener : public QObject {
    Q_OBJECT
public:
    explicit BenchOpener(tavix::ContentQuickActionsService& service) : m_service(service) {}
    Q_INVOKABLE void show(const QVariant& channel) {
        // A JavaScript object can reach a QVariant parameter still wrapped in a QJSValue. It is
        // unwrapped first, so that both forms arrive at quickActionsTitleOf as plain data.
        const std::optional<tavix::Channel> title = tavix::quickActionsTitleOf(
            channel.metaType() == QMetaType::fromType<QJSValue>() ? channel.value<QJSValue>().toVariant()
                                                                  : channel);
        // A request that yields no title opens nothing. The card's handler does not wait for the
        // sheet's coroutine; main() learns of the sheet by watching the host's "current" property.
        if (title)
            tavix::spawn(m_service.showContentQuickActionsSheet(*title), QStringLiteral("bench sheet"));
    }

private:
    // Not owned. The service has to outlive this object, which holds in main() because the world
    // is declared before the opener.
    tavix::ContentQuickActionsService& m_service;
};

// The quick-actions service over a FakeBackend (signed in, one profile).
struct QuickActionsWorld {
    // The steps build on each other: the backend is started before its address goes into the
    // configuration, the account exists before its profile and tokens, and the tokens are in the
    // secure store before the container and the service that may read them are made.
    QuickActionsWorld() {
        static_cast<void>(backend.start());
        const QString account =
            backend.addAccount(QStringLiteral("ada@example.com"), QStringLiteral("pw-1234"));
        const QString profileId = backend.addProfile(account, QStringLiteral("Ada"));
        const auto tokens = backend.issueTokens(account);
        // waitFor runs the event loop until the write is done, so the constructor goes on with the
        // token already stored.
        QCoro::waitFor(
            secrets->write(QString::fromLatin1(tavix::TokenStorage::kAccessToken), tokens.accessToken));
        QCoro::waitFor(
            secrets->write(QString::fromLatin1(tavix::TokenStorage::kRefreshToken), tokens.refreshToken));
        tavix::AppConfig config;
        config.backendUrl = backend.apiBaseUrl();
        // Both folders lie in the temporary directory, so what is written there goes away with the
        // world and the user's own data stays untouched.
        config.dataDir = dir.filePath(QStringLiteral("data"));
        config.configDir = dir.filePath(QStringLiteral("config"));
        container = std::make_unique<tavix::ProviderContainer>(
            tavix::systemClock(),
            std::vector<tavix::ProviderOverride>{
                tavix::appConfigProvider.overrideWithValue(config),
                tavix::preferenceStoreProvider.overrideWithValue(preferences),
                tavix::secureStoreProvider.overrideWithValue(secrets),
                tavix::appLifecycleTrackerProvider.overrideWithValue(&lifecycle),
                tavix::currentProfileProvider.overrideWith(
                    [profileId](tavix::Ref&) -> QCoro::Task<tavix::Profile> {
                        // The lambda can run long after the constructor has returned, so it holds
                        // its own copy of the profile id.
                        co_return tavix::Profile::fromJson(QJsonObject{
                            {QStringLiteral("id"), profileId},
                            {QStringLiteral("name"), QStringLiteral("Ada")},
                            {QStringLiteral("created_at"), QStringLiteral("2026-01-01T00:00:00Z")}});
                    }),
                tavix::sourcesProvider.overrideWithValue(QList<tavix::Source>()),
                tavix::bootSyncCompletedProvider.overrideWithValue(true),
            });
        // The service is built on a reference to the container, so the container must stay alive
        // as long as the service does.
        service = std::make_shared<tavix::ContentQuickActionsService>(*container, nullptr);
    }
    ~QuickActionsWorld() {
        // The service goes before the container it refers to, and both go before the stores, the
        // lifecycle tracker and the backend, which are members and are destroyed after this body.
        // The container holds a bare pointer to the tracker.
        service.reset();
        container.reset();
    }

    tavix::fakes::FakeBackend backend;
    QTemporaryDir dir;
    std::shared_ptr<tavix::MemoryPreferenceStore> preferences =
        std::make_shared<tavix::MemoryPreferenceStore>();
    std::shared_ptr<tavix::MemorySecureStore> secrets = std::make_shared<tavix::MemorySecureStore>();
    tavix::AppLifecycleTracker lifecycle;
    std::unique_ptr<tavix::ProviderContainer> container;
    std::shared_ptr<tavix::ContentQuickActionsService> service;
};

// Makes the same titles on each call, some without a rating or a year, so that sorting also meets
// missing values.
QList<tavix::Channel> pageTitles() {
    QList<tavix::Channel> channels;
    for (int i = 0; i < kPageTitles; ++i) {
        QJsonObject json{{"id", QStringLiteral("f%1").arg(i)},
                         {"source_id", "A"},
                         {"name", QStringLiteral("Favourite %1").arg(i)},
                         {"type", "movie"},
                         {"created_at", "2026-01-01T00:00:00Z"}};
        // Every seventh title has no rating. The others get 0.0 to 9.9 in scattered order: title 1
        // gets 3.7, and title 3 gets 111 % 100 = 11, so 1.1.
        if (i % 7 != 0)
            json.insert("tmdb_rating", double((i * 37) % 100) / 10.0);
        // Every fifth title has no year. The others fall between 1970 and 2024: for title 6, 78 %
        // 55 = 23 gives 1993. Titles 0, 35, 70 and so on lack both values.
        if (i % 5 != 0)
            json.insert("tmdb_year", 1970 + (i * 13) % 55);
        channels.append(tavix::Channel::fromJson(json));
    }
    return channels;
}

QString line(const QString& what, const QList<double>& values, double targetMs) {
    // The verdict rests on the median, and the maximum is only shown. The median is printed with
    // one decimal but compared unrounded, so 5.04 against a target of 5 reads "5.0" and "MISSED".
    // The empty check keeps max_element's end iterator from being dereferenced.
    return QStringLiteral("%1: %2 runs, median %3 ms, max %4 ms; target <= %5 ms: %6")
        .arg(what)
        .arg(values.size())
        .arg(median(values), 0, 'f', 1)
        .arg(values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()), 0, 'f', 1)
        .arg(targetMs)
        .arg(median(values) <= targetMs ? QStringLiteral("met") : QStringLiteral("MISSED"));
}

}  // namespace

int main(int argc, char* argv[]) {
    // As the app does at its start.
    tavix::pinLocalTimeZone();
    // Qt Quick takes the graphics API only before the first window sets up its scene graph, so
    // this comes ahead of everything that creates one.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    // On Unix the Qt application object sets the C locale from the environment. Numbers are put
    // back to the "C" form after it; set earlier, this would be overwritten.
    std::setlocale(LC_NUMERIC, "C");
    tavix::installTranslations(QStringLiteral("en"));
    say(QStringLiteral("Quick actions benchmark on %1 (load %2)").arg(cpuModel(), loadAverage()));

    // Declared before the engine and the opener and so destroyed after them: both hold bare
    // pointers or references to its service.
    QuickActionsWorld world;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(TAVIX_QML_DIR));
    // The card's request goes to the service as the app's singleton hands it on.
    BenchOpener opener(*world.service);
    // Both context properties must be set before loadData, because the scene's bindings look them
    // up while it is being created.
    engine.rootContext()->setContextProperty(QStringLiteral("quickActions"), world.service.get());
    engine.rootContext()->setContextProperty(QStringLiteral("opener"), &opener);
    engine.loadData(kScene);
    // A scene that fails to load leaves the list of root objects empty. value(0) then gives a null
    // pointer instead of reading past the end.
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) {
        say(QStringLiteral("the scene did not load"));
        return 1;
    }
    SwapClock swaps(window);
    auto* card = window->property("card").value<QQuickItem*>();
    QObject* host = window->property("host").value<QObject*>();
    // The result is dropped: if the window is not exposed in time, the run still goes on.
    static_cast<void>(QTest::qWaitForWindowExposed(window));
    // Lets loading and the first frames pass, so that they do not fall into the first measurement.
    QTest::qWait(500);

    // Menu key to the sheet's first frame.
    QList<double> opens;
    QList<double> moves;
    for (int i = 0; i < kOpens; ++i) {
        // Key events go to the item with active focus, and the sheet of the round before may have
        // taken it, so the card gets it back each time.
        card->forceActiveFocus();
        QTest::qWait(50);
        // Taken before the key is sent, since keyClick handles the event before it returns and
        // that work belongs to the latency.
        const double pressed = swaps.now();
        QTest::keyClick(window, Qt::Key_Menu);
        double shownAt = -1;
        // Waits in two stages: first for the sheet to be visible, then for a frame drawn after
        // that moment. A frame that came between the key and the sheet therefore does not end the
        // wait.
        const bool shown = waitClosely(
            [&] {
                auto* sheet = host->property("current").value<QObject*>();
                // Stamps the first sighting only. Without the shownAt < 0 test the stamp would
                // move on with each poll, and the wait would chase a frame newer than the latest
                // look.
                if (shownAt < 0 && sheet && sheet->property("visible").toBool())
                    shownAt = swaps.now();
                return shownAt >= 0 && swaps.drawnSince(shownAt);
            },
            2000);
        // An opening that ran into the timeout adds no sample, so the number of runs in the report
        // can be below kOpens.
        if (shown)
            opens.append(swaps.lastSwap() - pressed);
        QTest::qWait(300);
        // Arrows between the tiles (Right, then Left back), on the first opening.
        if (i == 0) {
            for (int m = 0; m < kMoves; ++m) {
                // Even moves go right and odd ones left, so the focus swings between two
                // neighbours. A move without a measured latency is left out.
                if (const auto latency = timedMove(window, swaps, m % 2 == 0 ? Qt::Key_Right : Qt::Key_Left))
                    moves.append(*latency);
            }
        }
        if (auto* sheet = host->property("current").value<QObject*>())
            QMetaObject::invokeMethod(sheet, "close");
        // The next round must not start while the old sheet is still current: its visible property
        // could pass for the new sheet and give far too short a time.
        waitClosely([&] { return host->property("current").value<QObject*>() == nullptr; }, 2000);
    }
    say(line(QStringLiteral("menu key to sheet frame (blur on)"), opens, kOpenTargetMs));
    say(keyLine(QStringLiteral("arrow between tiles, key to frame"), moves, kKeyTargetMs));

    // The floor: what a key to frame costs in this window whatever the scene.
    auto* backdrop = window->property("backdrop").value<QQuickItem*>();
    // Hiding the backdrop shows the floor row through its binding, which has to happen before the
    // box below can take the active focus.
    backdrop->setVisible(false);
    window->property("floorBox").value<QQuickItem*>()->forceActiveFocus();
    QTest::qWait(300);
    QList<double> floorMoves;
    for (int m = 0; m < kMoves; ++m) {
        // Starts from the left box, so the first key must be Right: each box has a KeyNavigation
        // link only towards the other.
        if (const auto latency = timedMove(window, swaps, m % 2 == 0 ? Qt::Key_Right : Qt::Key_Left))
            floorMoves.append(*latency);
    }
    say(keyLine(QStringLiteral("floor: arrow between two plain boxes, key to frame"), floorMoves,
                kKeyTargetMs));
    // The favourites pages are placed in the slot inside the backdrop and would never be drawn
    // while it is hidden.
    backdrop->setVisible(true);
    QTest::qWait(100);

    // The favourites page of 500 titles.
    auto* slot = window->property("pageSlot").value<QQuickItem*>();
    // One component serves all the pages, and its source is set before the clock of the first one
    // starts.
    QQmlComponent pageComponent(&engine);
    pageComponent.setData("import Tavix\nFavoritesPageScreen { anchors.fill: parent }\n", QUrl());
    const QList<tavix::Channel> titles = pageTitles();
    QList<double> paints;
    QList<double> sorts;
    QList<double> sortFrames;
    for (int i = 0; i < kPages; ++i) {
        // Built before the clock starts, so the figure covers the page and not the making of its
        // model.
        auto* model = new tavix::FavoritesPageModel({}, QStringLiteral("Favorite Movies"), titles,
                                                    QStringLiteral("en"));
        const double started = swaps.now();
        // Creation is split in two so that the view model and the parent are in place before
        // completeCreate finishes the bindings and runs the completion handlers. "anchors.fill:
        // parent" needs that parent to get a size.
        auto* page = qobject_cast<QQuickItem*>(pageComponent.beginCreate(engine.rootContext()));
        if (!page) {
            say(QStringLiteral("the favourites page did not load: %1").arg(pageComponent.errorString()));
            return 1;
        }
        page->setProperty("viewModel", QVariant::fromValue<QObject*>(model));
        page->setParentItem(slot);
        pageComponent.completeCreate();
        double builtAt = -1;
        waitClosely(
            [&] {
                // The first card's object name marks the point where the page has built its
                // content; the frame that counts is one drawn after that, not one of a still empty
                // page.
                if (builtAt < 0 && !namedItems(page, QStringLiteral("favoritesCard_0")).isEmpty())
                    builtAt = swaps.now();
                return builtAt >= 0 && swaps.drawnSince(builtAt);
            },
            3000);
        if (builtAt >= 0)
            paints.append(swaps.lastSwap() - started);
        QTest::qWait(100);
        // Each mode differs from the one before it, so every switch is a real change. Three
        // switches on each of 10 pages give up to 30 samples.
        for (int mode : {1, 2, 0}) {
            // The re-sort itself, on a page model of its own.
            tavix::FavoritesPageModel alone({}, QStringLiteral("Favorite Movies"), titles,
                                            QStringLiteral("en"));
            // Reads the list once before the timer starts, so that the cost of the first build
            // stays out of the re-sort.
            alone.shown();
            QElapsedTimer sorting;
            sorting.start();
            alone.setSortMode(mode);
            // Read again inside the timing: whether the sorting is done in setSortMode or only
            // when the list is asked for, it is counted.
            alone.shown();
            sorts.append(double(sorting.nsecsElapsed()) / 1e6);
            // The shown page: from the switch to the frame that shows it.
            const double switched = swaps.now();
            model->setSortMode(mode);
            waitClosely([&] { return swaps.drawnSince(switched); }, 1000);
            sortFrames.append(swaps.lastSwap() - switched);
        }
        // The page goes first, because its viewModel property still points at the model.
        delete page;
        delete model;
        QTest::qWait(100);
    }
    say(line(QStringLiteral("favourites page of 500, creation to first frame"), paints, kPageTargetMs));
    say(line(QStringLiteral("favourites sort switch (re-sort)"), sorts, kSortTargetMs));
    // Has no target and gives no verdict, unlike the re-sort above: this time includes waiting for
    // the window's next frame.
    say(QStringLiteral("favourites sort switch on the shown page, to its next frame: median %1 ms, max %2 ms")
            .arg(median(sortFrames), 0, 'f', 1)
            .arg(sortFrames.isEmpty() ? 0 : *std::max_element(sortFrames.cbegin(), sortFrames.cend()), 0, 'f',
                 1));
    // A missed target shows only in the printed lines. The exit code is 1 only when the scene or a
    // favourites page does not load.
    return 0;
}

#include "quick_actions_bench_tool.moc"
