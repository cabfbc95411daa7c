// Playing from a title's detail page in a real window against the dev
// environment, by keyboard: the play button has the focus on the TV layout,
// Enter opens the player, which plays the served film; after going back the
// button offers to resume, and the "Version" box switches to another copy.
// Then a series: its second season is chosen in the episode panel, an
// episode plays and afterwards shows its progress, and the episode's action
// sheet (Select held) marks it watched together with the episodes before it.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/backend/fake_stream_routes.h"
#include "support/media_folder.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

// A few films, each held three times (the panel's quality copies share a
// TMDB id), their streams the encoded film.
fakes::DevEnvironmentOptions detailPlayWorld() {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 6, .live = 2, .series = 1, .categories = 1, .seasons = 2, .episodes = 2});
    options.catalogue.qualityCopies = 3;
    options.media = {.folder = mediaFolder(), .useFfmpeg = true};
    return options;
}

class DetailPlayTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startWorld(detailPlayWorld()));
        ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
        ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Plays"), QStringLiteral("detail-play")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !heldFilm().isEmpty(); }, kSyncMs))
            << "the boot sync wrote no film held twice";
        ASSERT_NE(appRoot(), nullptr);
    }

    // A film with other copies of the same title.
    QString heldFilm() const {
        return catalogueValue(
            "SELECT id FROM local_channels WHERE type = 'movie' AND tmdb_id IN (SELECT tmdb_id FROM "
            "local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL GROUP BY tmdb_id HAVING COUNT(*) > "
            "1) "
            "ORDER BY id LIMIT 1");
    }
    QString playLabel() const {
        QQuickItem* label = visible("detailPlayLabel");
        return label ? label->property("text").toString() : QString();
    }
    QObject* playController() const {
        QQuickItem* page = visible("channelDetailScreen");
        QObject* model = page ? page->property("viewModel").value<QObject*>() : nullptr;
        return model ? model->property("playController").value<QObject*>() : nullptr;
    }

    QString firstSeries() const {
        return catalogueValue("SELECT id FROM local_channels WHERE type = 'series' ORDER BY id LIMIT 1");
    }
    // The series' page, by the router, once its play button has the keys
    // and its episodes are listed.
    void openSeriesPage(const QString& series, const char* noFocusShot) {
        ASSERT_TRUE(push(QStringLiteral("/channel/") + series));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return focusedName() == QLatin1String("detailPlayButton") && playController() &&
                       playController()->property("episodesState").toString() == QLatin1String("ready");
            },
            kStepMs))
            << "focus at " << focusedName().toStdString() << " " << shot(noFocusShot);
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
    // The page asks for its play button again shortly after it took the
    // keys there; the walks start once it has.
    void settleFocus() {
        QQuickItem* page = visible("channelDetailScreen");
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("settlingFocus").toBool(); }, kStepMs));
    }
    void sendKey(QEvent::Type type, Qt::Key key, bool autoRepeat) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QGuiApplication::sendEvent(m_window, &event);
    }
    void leavePlayer() { leavePlayerToDetail("detail-play-player-stuck", true); }
};

TEST_F(DetailPlayTest, PlayFromThePageThenResumeChooseAnotherVersionThenPlayAndMarkAnEpisodeByKeyboard) {
    const QString film = heldFilm();
    ASSERT_TRUE(push(QStringLiteral("/channel/") + film));

    // The TV layout gives the play button the focus by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); }, kStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("detail-play-no-focus");
    EXPECT_EQ(playLabel(), QStringLiteral("Play"));
    EXPECT_GT(visible("detailPlayButton")->width(), 100) << "the button has room for its icon and label";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return playController() && playController()->property("qualityItems").toList().size() >= 2; },
        kStepMs))
        << shot("detail-play-no-versions");
    InProcessApp::waitUntilSettled(visible("channelDetailScreen"));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-page"));
    const QString played = playController()->property("activeChannelId").toString();

    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kStepMs))
        << location().toStdString() << " " << shot("detail-play-no-player");
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kPlaybackMs))
        << "nothing plays " << shot("detail-play-not-playing");
    // Past the ten seconds below which nothing is offered to resume. The
    // controls may have hidden while the picture came (a loaded machine).
    QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
    QQuickItem* seekBar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (seekBar = visible("playerSeekBar")) != nullptr; }, kStepMs));
    ASSERT_NO_FATAL_FAILURE(seekByKeys(seekBar, 3, true));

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
        kStepMs))
        << "the player stored no position for " << played.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            static const QRegularExpression resume(
                QStringLiteral("^(\\d+h \\d\\dmin|\\d+min \\d\\ds|\\d+s)$"));
            return resume.match(playLabel()).hasMatch();
        },
        kStepMs))
        << "the button reads " << playLabel().toStdString() << " " << shot("detail-play-no-resume");
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-resume"));

    // The "Version" box by keyboard: another copy becomes the one that plays.
    // The player's page has gone once the stack stops moving; the page then
    // has the keys back.
    QQuickItem* stack = visible("pageStack");
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, kStepMs));
    QQuickItem* button = visible("detailPlayButton");
    ASSERT_NE(button, nullptr);
    button->forceActiveFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); }, kStepMs))
        << "the focus is at " << focusedName().toStdString();
    QString walk = focusedName();
    for (int step = 0; step < 4 && focusedName() != QLatin1String("detailVersionCombo"); ++step) {
        QTest::keyClick(m_window, Qt::Key_Right);
        QTest::qWait(80);
        walk += QStringLiteral(" > ") + focusedName();
    }
    ASSERT_EQ(focusedName(), QStringLiteral("detailVersionCombo")) << walk.toStdString();
    QQuickItem* combo = m_window->activeFocusItem();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QObject* menu = combo->property("popup").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kStepMs))
        << shot("detail-play-no-menu");
    QTest::qWait(300);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-version-menu"));
    const QVariant before = playController()->property("selectedQualityValue");
    const bool last = combo->property("currentIndex").toInt() + 1 >= combo->property("count").toInt();
    QTest::keyClick(m_window, last ? Qt::Key_Up : Qt::Key_Down);
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return playController()->property("selectedQualityValue") != before; },
                                kStepMs))
        << shot("detail-play-no-version-change");
    const QString chosen = playController()->property("activeChannelId").toString();
    EXPECT_NE(chosen, played);
    EXPECT_TRUE(QTest::qWaitFor([&] { return playLabel() == QLatin1String("Play"); }, kStepMs))
        << "the other copy has no position; the button reads " << playLabel().toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-other-version"));

    // A series: the panel's second season, an episode of it plays.
    const QString series = firstSeries();
    ASSERT_FALSE(series.isEmpty());
    ASSERT_NO_FATAL_FAILURE(openSeriesPage(series, "detail-play-series-no-focus"));
    ASSERT_EQ(playController()->property("seasonNumbers").toList().size(), 2);
    InProcessApp::waitUntilSettled(visible("channelDetailScreen"));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-series-page"));
    settleFocus();

    walk = walkTo(Qt::Key_Right, QStringLiteral("episodeRow_"));
    ASSERT_TRUE(focusedName().startsWith(QLatin1String("episodeRow_"))) << walk.toStdString();
    EXPECT_EQ(focusedName(),
              QStringLiteral("episodeRow_%1").arg(playController()->property("targetEpisodeIndex").toInt()))
        << "entering the list lands on the target row";
    // Left goes back to the play button; Right enters the list again.
    QTest::keyClick(m_window, Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); }, kStepMs))
        << "Left from a row leaves the focus at " << focusedName().toStdString();
    settleFocus();
    walk = walkTo(Qt::Key_Right, QStringLiteral("episodeRow_"));
    ASSERT_TRUE(focusedName().startsWith(QLatin1String("episodeRow_"))) << walk.toStdString();
    // Up to the first row, then on to the season picker.
    walk = walkTo(Qt::Key_Up, QStringLiteral("seasonPickerCombo"), 12);
    ASSERT_EQ(focusedName(), QStringLiteral("seasonPickerCombo")) << walk.toStdString();
    QQuickItem* seasonCombo = m_window->activeFocusItem();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QObject* seasonMenu = seasonCombo->property("popup").value<QObject*>();
    ASSERT_NE(seasonMenu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seasonMenu->property("opened").toBool(); }, kStepMs))
        << shot("detail-play-no-season-menu");
    QTest::qWait(300);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-season-menu"));
    QTest::keyClick(m_window, Qt::Key_Down);
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return playController()->property("seasonNumber").toInt() == 2; }, kStepMs))
        << shot("detail-play-no-season-change");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seasonMenu->property("visible").toBool(); }, kStepMs));
    walk = walkTo(Qt::Key_Down, QStringLiteral("episodeRow_"));
    ASSERT_EQ(focusedName(), QStringLiteral("episodeRow_0")) << walk.toStdString();
    const QString episodeId =
        playController()->property("episodes").toList().first().toMap().value("id").toString();
    ASSERT_FALSE(episodeId.isEmpty());

    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kStepMs))
        << location().toStdString() << " " << shot("detail-play-episode-no-player");
    ASSERT_TRUE(QTest::qWaitFor([&] { return playingPicture(); }, kPlaybackMs))
        << "the episode does not play " << shot("detail-play-episode-not-playing");
    QQuickItem* episodeSeekBar = visible("playerSeekBar");
    ASSERT_NE(episodeSeekBar, nullptr);
    ASSERT_NO_FATAL_FAILURE(seekByKeys(episodeSeekBar, 3, false));
    leavePlayer();
    if (HasFatalFailure())
        return;

    // Back on the page the episode shows how far it was watched.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return episodeEntry(episodeId).value("inProgress").toBool(); }, kStepMs))
        << "the episode shows no progress " << shot("detail-play-episode-no-progress");
    EXPECT_GT(episodeEntry(episodeId).value("progress").toDouble(), 0.0);
    QQuickItem* row = visible("episodeRow_0");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(findVisible(row, QStringLiteral("episodeProgressBar")), nullptr) << "the row's progress bar";
    QQuickItem* fill = findVisible(row, QStringLiteral("episodeProgressFill"));
    ASSERT_NE(fill, nullptr);
    EXPECT_GT(fill->width(), 0.0);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-episode-progress"));

    // Select held on the episode opens its actions; its release plays
    // nothing. "Mark as watched" asks about the season before, and "Mark all
    // as watched" (the focused answer) marks them all.
    QQuickItem* playButton = visible("detailPlayButton");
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
            sheet = visible("episodeWatchedEntry");
            return sheet && sheet->hasActiveFocus();
        },
        kStepMs))
        << "no action sheet; focus at " << focusedName().toStdString() << " " << shot("detail-play-no-sheet");
    sendKey(QEvent::KeyRelease, Qt::Key_Return, false);
    QTest::qWait(300);
    EXPECT_NE(location(), QStringLiteral("/player")) << "the release after the hold played the episode";
    EXPECT_EQ(sheet->property("label").toString(), QStringLiteral("Mark as watched"));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-episode-sheet"));
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("markPreviousAll"); }, kStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("detail-play-no-mark-previous");
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-mark-previous"));
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QSet<QString> keys = m_world->backend().history().watchedEpisodes(profileId(), series);
            return keys.contains(QStringLiteral("1:1")) && keys.contains(QStringLiteral("1:2")) &&
                   keys.contains(QStringLiteral("2:1"));
        },
        kStepMs))
        << "the backend holds no marks for the season before and the episode";
    ASSERT_TRUE(QTest::qWaitFor([&] { return episodeEntry(episodeId).value("watched").toBool(); }, kStepMs))
        << shot("detail-play-episode-not-watched");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return focusedName().startsWith(QLatin1String("episodeRow_")); }, kStepMs))
        << "the keys go back to the episode; they are at " << focusedName().toStdString();
    // A new list from the controller builds new rows: look the row up again.
    if (QQuickItem* watchedRow = visible("episodeRow_0"))
        InProcessApp::waitUntilSettled(watchedRow);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-play-episode-watched"));

    // Below 1200 px the same season shows as a strip of cards.
    m_window->resize(1000, 700);
    QQuickItem* card = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            card = visible("episodeCard_0");
            return card != nullptr && card->width() == 220;
        },
        kStepMs))
        << shot("detail-play-no-strip");
    EXPECT_EQ(findVisible(card, QStringLiteral("episodeCardTag"))->property("text").toString(),
              QStringLiteral("S02 \u00b7 E01"));
    QQuickItem* strip = visible("episodeStrip");
    ASSERT_NE(strip, nullptr);
    // The page scrolled so that the strip shows under its header, once the
    // narrower layout has settled.
    InProcessApp::waitUntilSettled(strip);
    QQuickItem* page = visible("detailPage");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const double top = strip->mapToItem(page, QPointF(0, 0)).y();
            if (top > 60 && top < 200)
                return true;
            page->setProperty("contentY", page->property("contentY").toDouble() + top - 120);
            return false;
        },
        kStepMs))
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
    ASSERT_NO_FATAL_FAILURE(openSeriesPage(series, "episode-flow-no-focus"));
    settleFocus();
    QPointer<QQuickItem> detailPage = visible("channelDetailScreen");
    ASSERT_NE(detailPage, nullptr);
    const QVariantList pagesBefore = router()->property("pages").toList();

    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kStepMs))
        << location().toStdString() << " " << shot("episode-flow-no-player");
    QPointer<QObject> first;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            first = session();
            return first && first->property("playing").toBool();
        },
        kPlaybackMs))
        << "the episode does not play " << shot("episode-flow-not-playing");
    const QString firstTitle = first->property("title").toString();

    // The intro lasts the first seconds: back to the start until its pill
    // shows (the segments may arrive after the picture).
    QQuickItem* pill = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            pill = visible("skipSegmentPill");
            if (pill)
                return true;
            if (shownSeconds() > 1.5)
                QMetaObject::invokeMethod(first, "seekRelative", Q_ARG(int, -10));
            return false;
        },
        kStepMs))
        << shot("episode-flow-no-skip-pill");
    EXPECT_EQ(findVisible(pill, QStringLiteral("skipSegmentText"))->property("text").toString(),
              QStringLiteral("Skip intro"));
    InProcessApp::screenshot(m_window, QStringLiteral("episode-flow-skip-intro"));
    InProcessApp::click(m_window, pill);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= 2.9; }, kStepMs))
        << "the tap did not skip; at " << shownSeconds() << " s";
    // The session looks at the segments on its tick: the pill goes by the
    // first tick after the position passed the intro.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible("skipSegmentPill") == nullptr; }, kStepMs))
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
        kPlaybackMs))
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
        kStepMs))
        << "the first episode is not marked watched";
    // The old page's late release leaves the new registration alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kStepMs));
    QTest::qWait(500);
    const auto active = m_world->streamArbitration().active();
    ASSERT_EQ(active.size(), 1);
    EXPECT_EQ(active.first().channelId, series);

    leavePlayer();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(visible("channelDetailScreen"), detailPage.data());
}

}  // namespace
}  // namespace tavix::e2e
