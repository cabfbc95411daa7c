// The player page on the road a user takes, in the real app against the dev
// environment: a newcomer onboards the panel, a film opens through the play
// launcher, the seek bar moves it by keyboard, leaving stores the position
// on the backend and the next opening resumes there; full screen goes with
// the page; a catch-up programme plays and a seek asks the panel for the
// rewritten replay address; with the account's streams all taken elsewhere
// the refusal shows and the page leaves.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <iostream>

#include "core/player/replay_url.h"
#include "core/router/route_channels.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/backend/fake_source_routes.h"
#include "fakes/backend/fake_stream_routes.h"
#include "models/channel.h"
#include "support/media_folder.h"
#include "support/app_test_base.h"
#include "support/frame_swap_counter.h"
#include "support/live_rows.h"
#include "support/player_road_world.h"

namespace tavix::e2e {
namespace {

class PlayerRoadTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("player-road");
        // The encoded film (200 s, two sound tracks); kept between runs.
        ASSERT_NO_FATAL_FAILURE(startWorld(playerRoadWorld(mediaFolder())));
        ASSERT_NO_FATAL_FAILURE(openWindow());
        ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Road"), QStringLiteral("player-road")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !filmId().isEmpty(); }, kSyncMs))
            << "the boot sync wrote no film";
        m_opener = createViewModel(QStringLiteral("ChannelPlayOpener"));
        ASSERT_NE(m_opener, nullptr);
    }

    QString filmId() const {
        return catalogueValue("SELECT id FROM local_channels WHERE type = 'movie' ORDER BY id LIMIT 1");
    }

    // The page is up, its video view has drawn the first frame and the engine plays.
    bool waitForPlayback(const QString& shotName) {
        const bool playing = QTest::qWaitFor([&] { return playingPicture(); }, kPlaybackMs);
        if (!playing)
            ADD_FAILURE() << "nothing plays; screenshot: " << shot(shotName);
        return playing;
    }

    // Escape until the page is gone (the first one may only close the controls).
    bool leavePlayer() {
        return QTest::qWaitFor(
            [&] {
                if (!playerPage())
                    return true;
                if (QQuickItem* page = playerPage())
                    page->forceActiveFocus();
                QTest::keyClick(m_window, Qt::Key_Escape);
                QTest::qWait(300);
                return playerPage() == nullptr;
            },
            kStepMs);
    }

    // A request of the panel for the stream's catch-up, in either form.
    static bool isCatchUpOf(const fakes::RecordedRequest& request, qint64 streamId) {
        const bool pathForm =
            request.path.startsWith(QStringLiteral("/timeshift/")) &&
            request.path.endsWith(QLatin1Char('/') + QString::number(streamId) + QStringLiteral(".ts"));
        const bool queryForm = request.path == QStringLiteral("/streaming/timeshift.php") &&
                               request.queryValue(QStringLiteral("stream")) == QString::number(streamId);
        return pathForm || queryForm;
    }
    static bool isLiveOf(const fakes::RecordedRequest& request, qint64 streamId) {
        return request.path.startsWith(QStringLiteral("/live/")) &&
               request.path.section(QLatin1Char('/'), -1)
                   .startsWith(QString::number(streamId) + QLatin1Char('.'));
    }
    int catchUpHits(qint64 streamId) const {
        const auto requests = m_world->panel().server().requests();
        return static_cast<int>(std::count_if(requests.cbegin(), requests.cend(), [&](const auto& request) {
            return isCatchUpOf(request, streamId);
        }));
    }
    // Tab through the page's controls until `name` holds the keys.
    bool tabTo(const char* name) {
        for (int i = 0; i < 24; ++i) {
            QQuickItem* focused = m_window->activeFocusItem();
            if (focused && focused->objectName() == QLatin1String(name))
                return true;
            QTest::keyClick(m_window, Qt::Key_Tab);
        }
        QQuickItem* focused = m_window->activeFocusItem();
        return focused && focused->objectName() == QLatin1String(name);
    }
    int panelHits(qint64 streamId) const {
        const auto requests = m_world->panel().server().requests();
        return static_cast<int>(std::count_if(requests.cbegin(), requests.cend(), [&](const auto& request) {
            return isLiveOf(request, streamId);
        }));
    }
    // Live requests of the stream made after the panel was first asked for its
    // catch-up. One made before is the live stream's own reconnect (a stall
    // on a loaded machine), not the timeshift's doing.
    int liveHitsAfterCatchUp(qint64 streamId) const {
        const auto requests = m_world->panel().server().requests();
        const auto firstCatchUp = std::find_if(requests.cbegin(), requests.cend(), [&](const auto& request) {
            return isCatchUpOf(request, streamId);
        });
        return static_cast<int>(std::count_if(
            firstCatchUp, requests.cend(), [&](const auto& request) { return isLiveOf(request, streamId); }));
    }
    void press(Qt::Key key) {
        if (QQuickItem* page = playerPage(); page && !m_window->activeFocusItem())
            page->forceActiveFocus();
        QTest::keyClick(m_window, key);
    }

    QObject* m_opener = nullptr;
};

TEST_F(PlayerRoadTest, FilmResumesCatchUpReopensAndALimitRefuses) {
    const QString film = filmId();

    // A film through the launcher; the seek bar moves it by keys.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_opener, "play", Q_ARG(QString, film)));
    ASSERT_TRUE(waitForPlayback(QStringLiteral("player-road-film")));
    EXPECT_EQ(session()->property("title").toString().isEmpty(), false);
    // The controls may have hidden while the picture came (a loaded machine).
    QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
    QQuickItem* seekBar = need("playerSeekBar");
    ASSERT_NE(seekBar, nullptr);
    ASSERT_NO_FATAL_FAILURE(seekByKeys(seekBar, 6, true));
    const double leftAt = shownSeconds();
    ASSERT_GE(leftAt, 59);
    InProcessApp::screenshot(m_window, QStringLiteral("player-road-film"));

    // Full screen comes and goes with the page.
    QObject* film1 = session();
    QMetaObject::invokeMethod(film1, "showControlsAndResetTimer");
    QQuickItem* fullScreen = need("playerFullScreenButton");
    ASSERT_NE(fullScreen, nullptr);
    InProcessApp::click(m_window, fullScreen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->visibility() == QWindow::FullScreen; }, kStepMs))
        << "the window did not go full screen";

    // The film played on meanwhile: the save is checked against where it is
    // when it is left.
    const double leavingAt = shownSeconds();
    ASSERT_TRUE(leavePlayer()) << shot("player-road-stuck");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->visibility() != QWindow::FullScreen; }, kStepMs))
        << "full screen outlived the page";
    qint64 saved = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            saved = m_world->backend()
                        .history()
                        .progress(profileId(), film)
                        .value("progress_seconds")
                        .toInteger();
            return saved >= 59;
        },
        kStepMs))
        << "stored progress " << saved << " s, left at " << leavingAt << " s";
    EXPECT_LE(saved, qint64(leavingAt) + 2);

    // Opened again, it resumes where it was left.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_opener, "play", Q_ARG(QString, film)));
    ASSERT_TRUE(waitForPlayback(QStringLiteral("player-road-resume")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= saved - 1; }, kPlaybackMs))
        << "resumed at " << shownSeconds() << " s, stored " << saved << " s";
    ASSERT_TRUE(leavePlayer());

    // A catch-up programme of an archived channel, two hours back.
    QString streamId;
    for (const QJsonValue& value : m_world->panel().liveStreams()) {
        const QJsonObject row = value.toObject();
        if (row.value("tv_archive").toInt() == 1) {
            streamId = row.value("stream_id").toVariant().toString();
            break;
        }
    }
    ASSERT_FALSE(streamId.isEmpty()) << "no archived channel in the dev panel";
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QDateTime start = QDateTime::fromSecsSinceEpoch(now - now % 3600 - 7200);
    const QString replay = m_world->panelUrl() + QStringLiteral("/timeshift/%1/%2/60/%3/%4.ts")
                                                     .arg(m_world->panelUsername(), m_world->panelPassword(),
                                                          replay_url::formatPathStamp(start), streamId);
    m_world->panel().server().clearRequests();
    ASSERT_TRUE(push(QStringLiteral("/player"), QVariantMap{{"streamUrl", replay},
                                                            {"title", QStringLiteral("Earlier today")},
                                                            {"isLive", false},
                                                            {"expectedDurationSeconds", 3600}}));
    ASSERT_TRUE(waitForPlayback(QStringLiteral("player-road-replay")));
    QMetaObject::invokeMethod(session(), "showControlsAndResetTimer");
    QQuickItem* replayBar = need("playerSeekBar");
    ASSERT_NE(replayBar, nullptr);
    // Half way along the bar: half an hour into the programme.
    InProcessApp::click(m_window, replayBar);
    const QString rewritten = QStringLiteral("/timeshift/%1/%2/30/%3/%4.ts")
                                  .arg(m_world->panelUsername(), m_world->panelPassword(),
                                       replay_url::formatPathStamp(start.addSecs(1800)), streamId);
    fakes::RecordedRequest reopened;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const auto asked = m_world->panel().server().requests(rewritten);
            if (!asked.isEmpty())
                reopened = asked.first();
            return !asked.isEmpty();
        },
        kPlaybackMs))
        << "the panel was never asked for " << rewritten.toStdString();
    EXPECT_EQ(reopened.header("User-Agent"), QByteArray(replay_url::kUserAgent));
    ASSERT_TRUE(leavePlayer());

    // Both of the account's streams are taken on other devices.
    for (const char* device : {"living-room", "bedroom"}) {
        fakes::FakeStreamRoutes::Registration other;
        other.accountId = m_world->demoAccountId();
        other.deviceId = QString::fromLatin1(device);
        other.profileId = profileId();
        other.deviceName = QString::fromLatin1(device);
        other.lastSeenMs = QDateTime::currentMSecsSinceEpoch();
        m_world->streamArbitration().addRegistration(other);
    }
    ASSERT_TRUE(QMetaObject::invokeMethod(m_opener, "play", Q_ARG(QString, film)));
    QQuickItem* refusal = need("playerDialogText");
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->property("text").toString().contains(QLatin1String("living-room")))
        << refusal->property("text").toString().toStdString();
    EXPECT_FALSE(session()->property("opened").toBool()) << "a refused stream never opens";
    InProcessApp::screenshot(m_window, QStringLiteral("player-road-refused"));
    QQuickItem* ok = need("playerDialogConfirm");
    ASSERT_NE(ok, nullptr);
    InProcessApp::click(m_window, ok);
    EXPECT_TRUE(QTest::qWaitFor([&] { return playerPage() == nullptr; }, kStepMs))
        << "the refused player stayed";
}

// A live list opened the way the live screens open it plays its first channel
// from an address the player builds itself, and the keyboard zaps: Arrow
// Down and Up one channel at a time, typed digits to a position in the list.
TEST_F(PlayerRoadTest, LiveListPlaysAndZapsByKeyboard) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !catalogueValue("SELECT id FROM local_epg_programs LIMIT 1").isEmpty(); }, kSyncMs))
        << "the guide was never stored";
    const QList<Channel> rows = syncedLiveRows(catalogueFile());
    ASSERT_FALSE(rows.isEmpty()) << "the sync wrote no live channel";
    // The sync's deferred check finds the panel's catch-up form and stores
    // it on the source; the app reads its source list again when it does.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !m_world->sources()
                        .source(rows.first().sourceId())
                        .value(QStringLiteral("catchup_url_mode"))
                        .toString()
                        .isEmpty();
        },
        kSyncMs))
        << "the source never got its catch-up mode";
    ASSERT_GE(rows.size(), 3) << "the sync wrote too few live channels";
    ASSERT_TRUE(push(QStringLiteral("/player"),
                     QVariantMap{{"streamUrl", QString()},
                                 {"title", rows.first().name()},
                                 {"channelId", rows.first().id()},
                                 {"isLive", true},
                                 {"liveChannels", QVariant::fromValue(RouteChannels{rows})},
                                 {"liveInitialIndex", 0}}));
    ASSERT_TRUE(waitForPlayback(QStringLiteral("live-first")));
    EXPECT_GE(panelHits(*rows.at(0).xtreamId()), 1) << "the panel served the first channel";
    InProcessApp::screenshot(m_window, QStringLiteral("live-first-playing"));

    const auto zappedTo = [&](int index, const char* shotName) {
        const bool zapped = QTest::qWaitFor(
            [&] {
                QObject* current = session();
                return current && current->property("liveIndex").toInt() == index &&
                       panelHits(*rows.at(index).xtreamId()) >= 1 && !registeredChannels().isEmpty() &&
                       registeredChannels().last() == rows.at(index).id();
            },
            kPlaybackMs);
        if (!zapped)
            ADD_FAILURE() << "no zap to " << index << "; screenshot: " << shot(shotName);
        return zapped && waitForPlayback(QString::fromLatin1(shotName));
    };

    const int stopsBefore = m_world->backend().requestCount("DELETE", QStringLiteral("/streams/stop"));
    press(Qt::Key_Down);
    ASSERT_TRUE(zappedTo(1, "live-down"));
    EXPECT_GT(m_world->backend().requestCount("DELETE", QStringLiteral("/streams/stop")), stopsBefore)
        << "the previous registration ended";
    InProcessApp::screenshot(m_window, QStringLiteral("live-second-playing"));

    press(Qt::Key_Up);
    ASSERT_TRUE(zappedTo(0, "live-up"));

    press(Qt::Key_3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("playerDigitBox"); }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("live-digit-typed"));
    ASSERT_TRUE(zappedTo(2, "live-digit"));
    InProcessApp::screenshot(m_window, QStringLiteral("live-third-playing"));

    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("liveTvChannelList") != nullptr; }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("live-channel-list"));
    // The list's cursor starts on the playing row; the next row is chosen
    // with Enter, and the list closes once that channel plays.
    QTest::keyClick(m_window, Qt::Key_Down);
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(zappedTo(3, "live-list-choice"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible("liveTvChannelList") == nullptr; }, kStepMs));

    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("liveTvChannelList") != nullptr; }, kStepMs));
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible("liveTvChannelList") == nullptr; }, kStepMs));

    // Timeshift by keyboard on a channel with an archive and a programme on
    // air: the programme bar moved back opens the catch-up stream, and the
    // "Back to live" pill returns to the live one.
    int archived = -1;
    for (int i = 0; i < rows.size() && i < 9; ++i) {
        if (rows.at(i).tvArchive() && rows.at(i).epg() && rows.at(i).epg()->currentProgram())
            archived = i;
    }
    ASSERT_GE(archived, 0) << "no archived channel with a guide among the first nine";
    const qint64 archivedStream = *rows.at(archived).xtreamId();
    if (session()->property("liveIndex").toInt() != archived) {
        press(Qt::Key(Qt::Key_1 + archived));
        ASSERT_TRUE(zappedTo(archived, "live-archived"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return session()->property("timeshiftCapable").toBool(); }, kStepMs))
        << "the archived channel never became timeshift-capable; screenshot: " << shot("live-no-timeshift");

    // Any key brings the controls up; Tab walks to the programme bar.
    press(Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session()->property("controlsVisible").toBool(); }, kStepMs));
    ASSERT_TRUE(tabTo("playerProgrammeBar"))
        << "Tab never reached the programme bar; screenshot: " << shot("live-programme-bar");
    m_world->panel().server().clearRequests();
    QTest::keyClick(m_window, Qt::Key_Left);
    EXPECT_TRUE(QTest::qWaitFor([&] { return catchUpHits(archivedStream) >= 1; }, kPlaybackMs))
        << "the panel was never asked for the catch-up of stream " << archivedStream;
    ASSERT_TRUE(QTest::qWaitFor([&] { return session()->property("timeshiftActive").toBool(); }, kStepMs));
    ASSERT_TRUE(waitForPlayback(QStringLiteral("live-timeshift")));
    EXPECT_EQ(liveHitsAfterCatchUp(archivedStream), 0) << "the live stream was opened during timeshift";
    // Once the controls have hidden, a key brings them back with the keys on
    // the page: they show where in the programme the picture is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session()->property("controlsVisible").toBool(); }, kStepMs));
    press(Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session()->property("controlsVisible").toBool(); }, kStepMs));
    QQuickItem* pill = need("playerBackToLive");
    ASSERT_NE(pill, nullptr);
    QQuickItem* title = need("playerTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->width(), 0) << "the title beside the back arrow is laid out";
    QQuickItem* timeText = need("playerLiveTimeText");
    ASSERT_NE(timeText, nullptr);
    EXPECT_TRUE(timeText->property("text").toString().contains(QLatin1String(" / ")))
        << timeText->property("text").toString().toStdString();
    // A few frames on, so that the grab shows the controls that just came up.
    const FrameSwapCounter swapped(m_window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return swapped.count() >= 3; }, kStepMs));
    std::cout << "timeshift screenshot: " << shot("live-timeshift-playing") << std::endl;

    m_world->panel().server().clearRequests();
    ASSERT_TRUE(tabTo("playerBackToLive"))
        << "Tab never reached the \"Back to live\" pill; screenshot: " << shot("live-back-pill");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return panelHits(archivedStream) >= 1; }, kPlaybackMs))
        << "the live stream was never asked for again";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session()->property("timeshiftActive").toBool(); }, kStepMs));
    ASSERT_TRUE(waitForPlayback(QStringLiteral("live-back-to-live")));
    EXPECT_EQ(catchUpHits(archivedStream), 0) << "catch-up asked for after the return to live";
    EXPECT_TRUE(leavePlayer());
}

}  // namespace
}  // namespace tavix::e2e
