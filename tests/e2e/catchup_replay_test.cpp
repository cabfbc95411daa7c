// Replay end to end in a real window against the dev environment. At
// desktop size the live tab's Replay switch lists the archived channels; a
// channel's replay sheet starts its second-newest past programme in the
// player with the newest as the programme that follows.

#include <QQuickItem>
#include <QTest>

#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions replayWorld() {
    return sizedWorld({.films = 30, .live = 24, .series = 4, .categories = 3, .seasons = 1, .episodes = 2});
}

class CatchupReplayTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("catchup");
        startWorld(replayWorld());
    }

    // The shell's tab at `index` through its rail or side menu item, until the tab shows.
    bool openTab(int index, const char* tabName) {
        return QTest::qWaitFor(
            [&] {
                if (visible(tabName))
                    return true;
                QQuickItem* item = visible(QStringLiteral("railItem_%1").arg(index));
                if (!item)
                    item = visible(QStringLiteral("main_shell_nav_%1").arg(index));
                if (item) {
                    item->forceActiveFocus();
                    InProcessApp::tapKey(m_window, Qt::Key_Return);
                }
                return QTest::qWaitFor([&] { return visible(tabName) != nullptr; }, 1000);
            },
            kStepMs);
    }
};

TEST_F(CatchupReplayTest, ReplaySheetPlaysTheSecondNewestWithTheNewestNext) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1000, 700)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Replay"), QStringLiteral("catchup-replay")));
    ASSERT_TRUE(openTab(3, "liveTab")) << shot("catchup-no-live-tab");
    QQuickItem* replaySwitch = need("liveModeReplay");
    ASSERT_NE(replaySwitch, nullptr);
    InProcessApp::click(m_window, replaySwitch);
    QQuickItem* tile = need("replayChannelTile");
    ASSERT_NE(tile, nullptr) << shot("catchup-no-replay-tiles");
    // The live list fades out under the replay view before it goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("liveCatalogueView") == nullptr; }, kStepMs))
        << shot("catchup-live-view-stays");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("catchup-replay-view"));

    // The list may have been rebuilt meanwhile (the pages loading): a fresh look.
    tile = need("replayChannelTile");
    ASSERT_NE(tile, nullptr);
    InProcessApp::click(m_window, tile);
    ASSERT_NE(need("catchupProgrammeTile0"), nullptr) << shot("catchup-no-programmes");
    // Within the first hour of a day the newest day holds a single past
    // programme; the day before holds a whole day of them.
    if (!QTest::qWaitFor([&] { return visible("catchupProgrammeTile1") != nullptr; }, 2000)) {
        QQuickItem* dayBefore = need("catchupDayChip1");
        ASSERT_NE(dayBefore, nullptr) << shot("catchup-no-day-before");
        InProcessApp::click(m_window, dayBefore);
    }
    QQuickItem* second = need("catchupProgrammeTile1");
    ASSERT_NE(second, nullptr) << shot("catchup-no-second-programme");
    QQuickItem* newest = need("catchupProgrammeTile0");
    ASSERT_NE(newest, nullptr);
    InProcessApp::waitUntilSettled(second);
    InProcessApp::screenshot(m_window, QStringLiteral("catchup-replay-sheet"));
    const QString newestTitle = newest->property("programme").toMap().value("title").toString();
    const QString secondTitle = second->property("programme").toMap().value("title").toString();
    ASSERT_FALSE(secondTitle.isEmpty());

    second = need("catchupProgrammeTile1");
    ASSERT_NE(second, nullptr);
    InProcessApp::click(m_window, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible(QStringLiteral("playerScreen")) != nullptr; }, kStepMs))
        << shot("catchup-no-player");
    const QVariantMap launch = topArguments();
    EXPECT_FALSE(launch.value("isLive").toBool());
    EXPECT_EQ(launch.value("title").toString(), secondTitle);
    EXPECT_TRUE(launch.value("streamUrl").toString().contains(QStringLiteral("/timeshift/")));
    EXPECT_GT(launch.value("expectedDurationSeconds").toLongLong(), 0);
    const QVariantMap next = launch.value("nextEpisode").toMap();
    EXPECT_EQ(next.value("title").toString(), newestTitle);
    EXPECT_FALSE(next.value("isLive").toBool());
    EXPECT_TRUE(next.value("streamUrl").toString().contains(QStringLiteral("/timeshift/")));
    InProcessApp::screenshot(m_window, QStringLiteral("catchup-replay-player"));
}

}  // namespace
}  // namespace tavix::e2e
