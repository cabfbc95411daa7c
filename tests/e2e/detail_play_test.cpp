// Playing from a title's detail page in a real window against the dev
// environment, by keyboard: the play button has the focus on the TV layout,
// Enter opens the player, which plays the served film; after going back the
// button offers to resume, and the "Version" box switches to another copy.
// Then a series: its second season is chosen in the episode panel, an
// episode plays and afterwards shows its progress, and the episode's action
// sheet (Select held) marks it watched together with the episodes before it.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/backend/fake_stream_routes.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kDetailPlayStepMs = 30'000;
constexpr int kDetailPlaySyncMs = 180'000;
constexpr int kDetailPlayPlaybackMs = 60'000;

// A few films, each held three times (the panel's quality copies share a
// TMDB id), their streams the encoded film.
fakes::DevEnvironmentOptions detailPlayWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 6;
    options.catalogue.liveChannels = 2;
    options.catalogue.series = 1;
    options.catalogue.categoriesPerKind = 1;
    options.catalogue.seasonsPerSeries = 2;
    options.catalogue.episodesPerSeason = 2;
    options.catalogue.qualityCopies = 3;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    options.media = {.folder = QStringLiteral(TAVIX_E2E_MEDIA_DIR), .useFfmpeg = true};
    return options;
}

class DetailPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(detailPlayWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        ASSERT_TRUE(m_world->media().isEncoded()) << m_world->media().problem().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
        m_engine = m_app->start();
        ASSERT_NE(m_engine, nullptr);
        m_window = InProcessApp::windowOf(*m_engine);
        ASSERT_NE(m_window, nullptr);
        m_window->resize(1280, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        ASSERT_TRUE(
            InProcessApp::onboard(m_window,
                                  {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Plays"),
                                   m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                                  QStringLiteral("detail-play"), kDetailPlayStepMs, kDetailPlaySyncMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !heldFilm().isEmpty(); }, kDetailPlaySyncMs))
            << "the boot sync wrote no film held twice";
        QQuickItem* rootItem = InProcessApp::appRootItem(m_window->contentItem());
        ASSERT_NE(rootItem, nullptr);
        m_appRoot = rootItem->property("appRoot").value<QObject*>();
        ASSERT_NE(m_appRoot, nullptr);
    }

    QString catalogueFile() const {
        return QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    }
    // A film with other copies of the same title.
    QString heldFilm() const {
        return InProcessApp::firstDatabaseValue(
            catalogueFile(),
            "SELECT id FROM local_channels WHERE type = 'movie' AND tmdb_id IN (SELECT tmdb_id FROM "
            "local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL GROUP BY tmdb_id HAVING COUNT(*) > "
            "1) "
            "ORDER BY id LIMIT 1");
    }
    QString profileId() const {
        return m_world->backend()
            .profiles(m_world->demoAccountId())
            .first()
            .toObject()
            .value("id")
            .toString();
    }
    QObject* router() const { return m_appRoot->property("router").value<QObject*>(); }
    QString location() const { return router()->property("location").toString(); }

    QString focusedName() const {
        QQuickItem* item = m_window->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    std::string shot(const char* name) const {
        return InProcessApp::screenshot(m_window, QString::fromLatin1(name)).toStdString();
    }
    QQuickItem* playerPage() const {
        return findVisible(m_window->contentItem(), QStringLiteral("playerScreen"));
    }
    QObject* session() const {
        QQuickItem* page = playerPage();
        return page ? page->property("viewModel").value<QObject*>() : nullptr;
    }
    double shownSeconds() const {
        QObject* playing = session();
        return playing ? playing->property("shownPositionMs").toDouble() / 1000.0 : -1;
    }
    QString playLabel() const {
        QQuickItem* label = findVisible(m_window->contentItem(), QStringLiteral("detailPlayLabel"));
        return label ? label->property("text").toString() : QString();
    }
    QObject* playController() const {
        QQuickItem* page = findVisible(m_window->contentItem(), QStringLiteral("channelDetailScreen"));
        QObject* model = page ? page->property("viewModel").value<QObject*>() : nullptr;
        return model ? model->property("playController").value<QObject*>() : nullptr;
    }

    QString firstSeries() const {
        return InProcessApp::firstDatabaseValue(
            catalogueFile(), "SELECT id FROM local_channels WHERE type = 'series' ORDER BY id LIMIT 1");
    }
    // The episode panel's row of `episodeId` as the controller lists it.
    QVariantMap episodeEntry(const QString& episodeId) const {
        QObject* controller = playController();
        if (!controller)
            return {};
        for (const QVariant& entry : controller->property("episodes").toList())
            if (entry.toMap().value("id").toString() == episodeId)
                return entry.toMap();
        return {};
    }
    // Arrow presses until the focus is on an item whose name starts with
    // `prefix`; the names passed on the way, for a failure message.
    QString walkTo(Qt::Key key, const QString& prefix, int steps = 6) {
        QString walk = focusedName();
        for (int step = 0; step < steps && !focusedName().startsWith(prefix); ++step) {
            QTest::keyClick(m_window, key);
            (void)QTest::qWaitFor([&] { return focusedName() != walk.section(QStringLiteral(" > "), -1); },
                                  500);
            walk += QStringLiteral(" > ") + focusedName();
        }
        return walk;
    }
    // Back from the player until its page has gone and the stack is still.
    // Back goes out only while the player is the current route: a second one
    // while its page slides away would leave the detail page too.
    void leavePlayer() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (location() == QLatin1String("/player")) {
                    if (QQuickItem* page = playerPage())
                        page->forceActiveFocus();
                    QTest::keyClick(m_window, Qt::Key_Escape);
                    (void)QTest::qWaitFor([&] { return location() != QLatin1String("/player"); }, 300);
                }
                return playerPage() == nullptr;
            },
            kDetailPlayStepMs))
            << shot("detail-play-player-stuck");
        QQuickItem* stack = findVisible(m_window->contentItem(), QStringLiteral("pageStack"));
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, kDetailPlayStepMs));
        ASSERT_TRUE(location().startsWith(QLatin1String("/channel/"))) << location().toStdString();
    }
    // The page asks for its play button again shortly after it took the
    // keys there; the walks start once it has.
    void settleFocus() {
        QQuickItem* page = findVisible(m_window->contentItem(), QStringLiteral("channelDetailScreen"));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !page->property("settlingFocus").toBool(); }, kDetailPlayStepMs));
    }
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QGuiApplication::sendEvent(m_window, &event);
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QObject* m_appRoot = nullptr;
};

TEST_F(DetailPlayTest, PlayFromThePageThenResumeChooseAnotherVersionThenPlayAndMarkAnEpisodeByKeyboard) {
    const QString film = heldFilm();
    ASSERT_TRUE(QMetaObject::invokeMethod(
        router(), "push", Q_ARG(QString, QStringLiteral("/channel/") + film), Q_ARG(QVariant, QVariant())));

    // The TV layout gives the play button the focus by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); },
                                kDetailPlayStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("detail-play-no-focus");
    EXPECT_EQ(playLabel(), QStringLiteral("Play"));
    EXPECT_GT(findVisible(m_window->contentItem(), QStringLiteral("detailPlayButton"))->width(), 100)
        << "the button has room for its icon and label";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return playController() && playController()->property("qualityItems").toList().size() >= 2; },
        kDetailPlayStepMs))
        << shot("detail-play-no-versions");
    InProcessApp::waitUntilSettled(
        findVisible(m_window->contentItem(), QStringLiteral("channelDetailScreen")));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-page"));
    const QString played = playController()->property("activeChannelId").toString();

    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kDetailPlayStepMs))
        << location().toStdString() << " " << shot("detail-play-no-player");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QObject* current = session();
            QQuickItem* video = findVisible(m_window->contentItem(), QStringLiteral("playerVideo"));
            return current && current->property("playing").toBool() && video &&
                   video->property("pictureShown").toBool();
        },
        kDetailPlayPlaybackMs))
        << "nothing plays " << shot("detail-play-not-playing");
    // Past the ten seconds below which nothing is offered to resume. The
    // controls may have hidden while the picture came (a loaded machine).
    QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
    QQuickItem* seekBar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (seekBar = findVisible(m_window->contentItem(), QStringLiteral("playerSeekBar"))) !=
                   nullptr;
        },
        kDetailPlayStepMs));
    for (int step = 1; step <= 3; ++step) {
        QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
        seekBar->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= step * 10 - 1; }, kDetailPlayStepMs))
            << "seek " << step << " ended at " << shownSeconds() << " s";
    }

    // Back: the page beneath offers to resume the copy that played.
    leavePlayer();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return m_world->backend()
                       .history()
                       .progress(profileId(), played)
                       .value("progress_seconds")
                       .toInteger() > 10;
        },
        kDetailPlayStepMs))
        << "the player stored no position for " << played.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            static const QRegularExpression resume(
                QStringLiteral("^(\\d+h \\d\\dmin|\\d+min \\d\\ds|\\d+s)$"));
            return resume.match(playLabel()).hasMatch();
        },
        kDetailPlayStepMs))
        << "the button reads " << playLabel().toStdString() << " " << shot("detail-play-no-resume");
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-resume"));

    // The "Version" box by keyboard: another copy becomes the one that plays.
    // The player's page has gone once the stack stops moving; the page then
    // has the keys back.
    QQuickItem* stack = findVisible(m_window->contentItem(), QStringLiteral("pageStack"));
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, kDetailPlayStepMs));
    QQuickItem* button = findVisible(m_window->contentItem(), QStringLiteral("detailPlayButton"));
    ASSERT_NE(button, nullptr);
    button->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); },
                                kDetailPlayStepMs))
        << "the focus is at " << focusedName().toStdString();
    QString walk = focusedName();
    for (int step = 0; step < 4 && focusedName() != QLatin1String("detailVersionCombo"); ++step) {
        QTest::keyClick(m_window, Qt::Key_Right);
        QTest::qWait(80);
        walk += QStringLiteral(" > ") + focusedName();
    }
    ASSERT_EQ(focusedName(), QStringLiteral("detailVersionCombo")) << walk.toStdString();
    QQuickItem* combo = m_window->activeFocusItem();
    QTest::keyClick(m_window, Qt::Key_Return);
    QObject* menu = combo->property("popup").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kDetailPlayStepMs))
        << shot("detail-play-no-menu");
    QTest::qWait(300);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-version-menu"));
    const QVariant before = playController()->property("selectedQualityValue");
    const bool last = combo->property("currentIndex").toInt() + 1 >= combo->property("count").toInt();
    QTest::keyClick(m_window, last ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return playController()->property("selectedQualityValue") != before; },
                                kDetailPlayStepMs))
        << shot("detail-play-no-version-change");
    const QString chosen = playController()->property("activeChannelId").toString();
    EXPECT_NE(chosen, played);
    EXPECT_TRUE(QTest::qWaitFor([&] { return playLabel() == QLatin1String("Play"); }, kDetailPlayStepMs))
        << "the other copy has no position; the button reads " << playLabel().toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-other-version"));

    // A series: the panel's second season, an episode of it plays.
    const QString series = firstSeries();
    ASSERT_FALSE(series.isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(
        router(), "push", Q_ARG(QString, QStringLiteral("/channel/") + series), Q_ARG(QVariant, QVariant())));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return focusedName() == QLatin1String("detailPlayButton") && playController() &&
                   playController()->property("episodesState").toString() == QLatin1String("ready");
        },
        kDetailPlayStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("detail-play-series-no-focus");
    ASSERT_EQ(playController()->property("seasonNumbers").toList().size(), 2);
    InProcessApp::waitUntilSettled(
        findVisible(m_window->contentItem(), QStringLiteral("channelDetailScreen")));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-series-page"));
    settleFocus();

    walk = walkTo(Qt::Key_Right, QStringLiteral("episodeRow_"));
    ASSERT_TRUE(focusedName().startsWith(QLatin1String("episodeRow_"))) << walk.toStdString();
    EXPECT_EQ(focusedName(),
              QStringLiteral("episodeRow_%1").arg(playController()->property("targetEpisodeIndex").toInt()))
        << "entering the list lands on the target row";
    // Left goes back to the play button; Right enters the list again.
    QTest::keyClick(m_window, Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); },
                                kDetailPlayStepMs))
        << "Left from a row leaves the focus at " << focusedName().toStdString();
    settleFocus();
    walk = walkTo(Qt::Key_Right, QStringLiteral("episodeRow_"));
    ASSERT_TRUE(focusedName().startsWith(QLatin1String("episodeRow_"))) << walk.toStdString();
    // Up to the first row, then on to the season picker.
    walk = walkTo(Qt::Key_Up, QStringLiteral("seasonPickerCombo"), 12);
    ASSERT_EQ(focusedName(), QStringLiteral("seasonPickerCombo")) << walk.toStdString();
    QQuickItem* seasonCombo = m_window->activeFocusItem();
    QTest::keyClick(m_window, Qt::Key_Return);
    QObject* seasonMenu = seasonCombo->property("popup").value<QObject*>();
    ASSERT_NE(seasonMenu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seasonMenu->property("opened").toBool(); }, kDetailPlayStepMs))
        << shot("detail-play-no-season-menu");
    QTest::qWait(300);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-season-menu"));
    QTest::keyClick(m_window, Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return playController()->property("seasonNumber").toInt() == 2; },
                                kDetailPlayStepMs))
        << shot("detail-play-no-season-change");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !seasonMenu->property("visible").toBool(); }, kDetailPlayStepMs));
    walk = walkTo(Qt::Key_Down, QStringLiteral("episodeRow_"));
    ASSERT_EQ(focusedName(), QStringLiteral("episodeRow_0")) << walk.toStdString();
    const QString episodeId =
        playController()->property("episodes").toList().first().toMap().value("id").toString();
    ASSERT_FALSE(episodeId.isEmpty());

    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kDetailPlayStepMs))
        << location().toStdString() << " " << shot("detail-play-episode-no-player");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QObject* current = session();
            QQuickItem* video = findVisible(m_window->contentItem(), QStringLiteral("playerVideo"));
            return current && current->property("playing").toBool() && video &&
                   video->property("pictureShown").toBool();
        },
        kDetailPlayPlaybackMs))
        << "the episode does not play " << shot("detail-play-episode-not-playing");
    QQuickItem* episodeSeekBar = findVisible(m_window->contentItem(), QStringLiteral("playerSeekBar"));
    ASSERT_NE(episodeSeekBar, nullptr);
    for (int step = 1; step <= 3; ++step) {
        episodeSeekBar->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= step * 10 - 1; }, kDetailPlayStepMs))
            << "seek " << step << " ended at " << shownSeconds() << " s";
    }
    leavePlayer();
    if (HasFatalFailure())
        return;

    // Back on the page the episode shows how far it was watched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeEntry(episodeId).value("inProgress").toBool(); },
                                kDetailPlayStepMs))
        << "the episode shows no progress " << shot("detail-play-episode-no-progress");
    EXPECT_GT(episodeEntry(episodeId).value("progress").toDouble(), 0.0);
    QQuickItem* row = findVisible(m_window->contentItem(), QStringLiteral("episodeRow_0"));
    ASSERT_NE(row, nullptr);
    ASSERT_NE(findVisible(row, QStringLiteral("episodeProgressBar")), nullptr) << "the row's progress bar";
    QQuickItem* fill = findVisible(row, QStringLiteral("episodeProgressFill"));
    ASSERT_NE(fill, nullptr);
    EXPECT_GT(fill->width(), 0.0);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-episode-progress"));

    // Select held on the episode opens its actions; its release plays
    // nothing. "Mark as watched" asks about the season before, and "Mark all
    // as watched" (the focused answer) marks them all.
    QQuickItem* playButton = findVisible(m_window->contentItem(), QStringLiteral("detailPlayButton"));
    ASSERT_NE(playButton, nullptr);
    playButton->forceActiveFocus();
    settleFocus();
    walk = walkTo(Qt::Key_Right, QStringLiteral("episodeRow_"));
    ASSERT_EQ(focusedName(), QStringLiteral("episodeRow_0"))
        << "the episode under way is the target " << walk.toStdString();
    sendKey(QEvent::KeyPress, Qt::Key_Return, false);
    sendKey(QEvent::KeyRelease, Qt::Key_Return, true);
    sendKey(QEvent::KeyPress, Qt::Key_Return, true);
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheet = findVisible(m_window->contentItem(), QStringLiteral("episodeWatchedEntry"));
            return sheet && sheet->hasActiveFocus();
        },
        kDetailPlayStepMs))
        << "no action sheet; focus at " << focusedName().toStdString() << " " << shot("detail-play-no-sheet");
    sendKey(QEvent::KeyRelease, Qt::Key_Return, false);
    QTest::qWait(300);
    EXPECT_NE(location(), QStringLiteral("/player")) << "the release after the hold played the episode";
    EXPECT_EQ(sheet->property("label").toString(), QStringLiteral("Mark as watched"));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-episode-sheet"));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("markPreviousAll"); }, kDetailPlayStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("detail-play-no-mark-previous");
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-mark-previous"));
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QSet<QString> keys = m_world->backend().history().watchedEpisodes(profileId(), series);
            return keys.contains(QStringLiteral("1:1")) && keys.contains(QStringLiteral("1:2")) &&
                   keys.contains(QStringLiteral("2:1"));
        },
        kDetailPlayStepMs))
        << "the backend holds no marks for the season before and the episode";
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return episodeEntry(episodeId).value("watched").toBool(); }, kDetailPlayStepMs))
        << shot("detail-play-episode-not-watched");
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName().startsWith(QLatin1String("episodeRow_")); },
                                kDetailPlayStepMs))
        << "the keys go back to the episode; they are at " << focusedName().toStdString();
    // A new list from the controller builds new rows: look the row up again.
    if (QQuickItem* watchedRow = findVisible(m_window->contentItem(), QStringLiteral("episodeRow_0")))
        InProcessApp::waitUntilSettled(watchedRow);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-episode-watched"));

    // Below 1200 px the same season shows as a strip of cards.
    m_window->resize(1000, 700);
    QQuickItem* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            card = findVisible(m_window->contentItem(), QStringLiteral("episodeCard_0"));
            return card != nullptr && card->width() == 220;
        },
        kDetailPlayStepMs))
        << shot("detail-play-no-strip");
    EXPECT_EQ(findVisible(card, QStringLiteral("episodeCardTag"))->property("text").toString(),
              QStringLiteral("S02 \u00b7 E01"));
    QQuickItem* strip = findVisible(m_window->contentItem(), QStringLiteral("episodeStrip"));
    ASSERT_NE(strip, nullptr);
    // The page scrolled so that the strip shows under its header, once the
    // narrower layout has settled.
    InProcessApp::waitUntilSettled(strip);
    QQuickItem* page = findVisible(m_window->contentItem(), QStringLiteral("detailPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const double top = strip->mapToItem(page, QPointF(0, 0)).y();
            if (top > 60 && top < 200)
                return true;
            page->setProperty("contentY", page->property("contentY").toDouble() + top - 120);
            return false;
        },
        kDetailPlayStepMs))
        << shot("detail-play-strip-not-scrolled");
    InProcessApp::waitUntilSettled(card);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-series-strip"));
    m_window->resize(1280, 800);
}

// An episode from the series page: the seeded intro offers "Skip intro",
// whose tap jumps past it; near its end the episode hands over to the next
// one in place of the player page, marked watched, with the series page
// still below and the stream registered for the new page.
TEST_F(DetailPlayTest, AnEpisodeSkipsItsIntroAndPlaysIntoTheNext) {
    const QString series = firstSeries();
    ASSERT_FALSE(series.isEmpty());
    ASSERT_TRUE(QMetaObject::invokeMethod(
        router(), "push", Q_ARG(QString, QStringLiteral("/channel/") + series), Q_ARG(QVariant, QVariant())));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return focusedName() == QLatin1String("detailPlayButton") && playController() &&
                   playController()->property("episodesState").toString() == QLatin1String("ready");
        },
        kDetailPlayStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("episode-flow-no-focus");
    settleFocus();
    QPointer<QQuickItem> detailPage =
        findVisible(m_window->contentItem(), QStringLiteral("channelDetailScreen"));
    ASSERT_NE(detailPage, nullptr);
    const QVariantList pagesBefore = router()->property("pages").toList();

    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kDetailPlayStepMs))
        << location().toStdString() << " " << shot("episode-flow-no-player");
    QPointer<QObject> first;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            first = session();
            return first && first->property("playing").toBool();
        },
        kDetailPlayPlaybackMs))
        << "the episode does not play " << shot("episode-flow-not-playing");
    const QString firstTitle = first->property("title").toString();

    // The intro lasts the first seconds: back to the start until its pill
    // shows (the segments may arrive after the picture).
    QQuickItem* pill = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            pill = findVisible(m_window->contentItem(), QStringLiteral("skipSegmentPill"));
            if (pill)
                return true;
            if (shownSeconds() > 1.5)
                QMetaObject::invokeMethod(first, "seekRelative", Q_ARG(int, -10));
            return false;
        },
        kDetailPlayStepMs))
        << shot("episode-flow-no-skip-pill");
    EXPECT_EQ(findVisible(pill, QStringLiteral("skipSegmentText"))->property("text").toString(),
              QStringLiteral("Skip intro"));
    InProcessApp::screenshot(m_window, QStringLiteral("episode-flow-skip-intro"));
    InProcessApp::click(m_window, pill);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= 2.9; }, kDetailPlayStepMs))
        << "the tap did not skip; at " << shownSeconds() << " s";
    // The session looks at the segments on its tick: the pill goes by the
    // first tick after the position passed the intro.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return findVisible(m_window->contentItem(), QStringLiteral("skipSegmentPill")) == nullptr; },
        kDetailPlayStepMs))
        << "the pill stayed after the skip " << shot("episode-flow-pill-stayed");

    // Near the end (as the seek bar's release would): the next episode
    // takes the player's place.
    const double durationMs = first->property("durationMs").toDouble();
    ASSERT_GT(durationMs, 10'000);
    QMetaObject::invokeMethod(first, "endDrag", Q_ARG(double, durationMs - 4000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QObject* current = session();
            return current && current != first && current->property("playing").toBool();
        },
        kDetailPlayPlaybackMs))
        << "no next episode " << shot("episode-flow-no-next");
    EXPECT_NE(session()->property("title").toString(), firstTitle);
    EXPECT_EQ(location(), QStringLiteral("/player"));
    InProcessApp::screenshot(m_window, QStringLiteral("episode-flow-next-episode"));

    const QVariantList pagesAfter = router()->property("pages").toList();
    ASSERT_EQ(pagesAfter.size(), pagesBefore.size() + 1);
    for (qsizetype i = 0; i < pagesBefore.size(); ++i)
        EXPECT_EQ(pagesAfter.at(i).toMap().value("key"), pagesBefore.at(i).toMap().value("key"));
    EXPECT_FALSE(detailPage.isNull()) << "the series page below was rebuilt";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return m_world->backend().history().watchedEpisodes(profileId(), series).contains("1:1"); },
        kDetailPlayStepMs))
        << "the first episode is not marked watched";
    // The old page's late release leaves the new registration alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kDetailPlayStepMs));
    QTest::qWait(500);
    const auto active = m_world->streamArbitration().active();
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(active.first().channelId, series);

    leavePlayer();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(findVisible(m_window->contentItem(), QStringLiteral("channelDetailScreen")), detailPage.data());
}

}  // namespace
}  // namespace tavix::e2e
