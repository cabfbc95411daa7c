// Replay from the quick actions end to end in a TV-size window against the
// dev environment, by keyboard only: in the live tab's guide, Select held
// on a channel row opens its quick actions; a channel without an archive
// offers no Replay and Escape gives the keys back to its row; on an
// archived channel Replay opens the replay programmes of that channel, and
// Escape closes them with the keys back on the row that opened them.

#include <QQuickItem>
#include <QTest>

#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions replayRoadWorld() {
    return sizedWorld({.films = 10, .live = 24, .series = 2, .categories = 2, .seasons = 1, .episodes = 1});
}

class QuickActionsReplayTest : public AppTest {
protected:
    void SetUp() override { startWorld(replayRoadWorld()); }
};

TEST_F(QuickActionsReplayTest, HoldingSelectOnAnArchivedGuideRowLeadsToItsReplayProgrammes) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1600, 900)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Replay"), QStringLiteral("quick-replay")));

    // The side menu opens Live, which is the guide at this size.
    ASSERT_NO_FATAL_FAILURE(openFromSideMenu(3, "quick-replay-no-menu"));
    QQuickItem* guide = InProcessApp::waitForItem(m_window, QStringLiteral("tv-epg-guide"), kStepMs);
    ASSERT_NE(guide, nullptr) << shot("quick-replay-no-guide");
    ASSERT_TRUE(QTest::qWaitFor([&] { return guide->property("status").toString() == "ready"; }, kSyncMs))
        << shot("quick-replay-guide-not-ready");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(waitForFocus(QStringLiteral("guideSidebarItem1"))) << shot("quick-replay-no-sidebar");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(waitForFocus(QStringLiteral("guideRow0"))) << shot("quick-replay-no-row");

    // Down the rows until a channel offers Replay; the others are closed
    // again, the keys back on their row.
    QString row;
    QString channelTitle;
    bool withoutReplaySeen = false;
    for (int index = 0; index < 12; ++index) {
        row = QStringLiteral("guideRow%1").arg(index);
        ASSERT_TRUE(waitForFocus(row)) << focusedName().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !text("guideBannerTitle").isEmpty(); }, kStepMs));
        channelTitle = text("guideBannerTitle");
        QTest::keyPress(m_window, Qt::Key_Select);
        const bool opened = QTest::qWaitFor(
            [&] {
                QQuickItem* favourite = visible("quickAction_favorite");
                return favourite && favourite->hasActiveFocus();
            },
            kStepMs);
        QTest::keyRelease(m_window, Qt::Key_Select);
        ASSERT_TRUE(opened) << focusedName().toStdString() << " " << shot("quick-replay-no-sheet");
        EXPECT_EQ(guide->property("controller").value<QObject*>()->property("focusedRow").toInt(), index)
            << "the release after the hold moved nothing";
        if (visible("quickAction_replay"))
            break;
        withoutReplaySeen = true;
        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible("quickActionsCard") == nullptr; }, kStepMs));
        ASSERT_TRUE(waitForFocus(row)) << "the keys went to " << focusedName().toStdString();
        QTest::keyClick(m_window, Qt::Key_Down);
    }
    ASSERT_NE(visible("quickAction_replay"), nullptr) << shot("quick-replay-no-archived-channel");
    EXPECT_TRUE(withoutReplaySeen)
        << "the dev guide starts with an archived channel: the other case went unseen";
    EXPECT_TRUE(text("quickAction_replay").contains(QStringLiteral("Replay")));
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("quick-replay-sheet"));

    // Right to Replay, Enter: the replay programmes of that channel (a
    // station in several qualities asks which copy first).
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside(QStringLiteral("quickAction_replay")); }, kStepMs))
        << focusedName().toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (focusInside(QStringLiteral("qualityRow0")))
                InProcessApp::tapKey(m_window, Qt::Key_Return);
            return visible("catchupSheetTitle") != nullptr && visible("quickActionsCard") == nullptr;
        },
        kStepMs))
        << focusedName().toStdString() << " " << shot("quick-replay-no-programmes");
    EXPECT_EQ(text("catchupSheetTitle"), channelTitle);
    // On the TV layout the newest programme takes the keys.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusInside(QStringLiteral("catchupProgrammeTile0")); }, kStepMs))
        << "the replay programmes do not hold the keys: " << focusedName().toStdString() << " "
        << shot("quick-replay-programmes-no-keys");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("quick-replay-programmes"));

    // Escape: the programmes close and the row that opened them has the keys.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("catchupSheetTitle") == nullptr; }, kStepMs))
        << shot("quick-replay-programmes-stay");
    ASSERT_TRUE(waitForFocus(row)) << "the keys went to " << focusedName().toStdString() << " "
                                   << shot("quick-replay-focus-lost");
}

}  // namespace
}  // namespace tavix::e2e
