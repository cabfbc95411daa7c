// The live tab's programme guide end to end in a TV-size window against the
// dev environment, by keyboard only: after the boot sync the side menu opens
// Live, which shows the guide; Right enters the categories and then the
// grid; Down and Right move through rows and programmes and the banner
// follows; Left at live goes back to the selected category and on to the
// side menu; Select on a row plays that live channel with its category's
// list to zap through.

#include <QQuickItem>
#include <QTest>

#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions guideWorld() {
    return sizedWorld({.films = 10, .live = 24, .series = 2, .categories = 2, .seasons = 1, .episodes = 1});
}

class TvGuideTest : public AppTest {
protected:
    void SetUp() override { startWorld(guideWorld()); }

    // How many programme cells the row shows.
    int programmeCells(const QString& rowName) const {
        return cellsUnder(findVisible(m_window->contentItem(), rowName));
    }
    static int cellsUnder(QQuickItem* item) {
        if (!item)
            return 0;
        int cells = item->objectName() == QLatin1String("guideCell") ? 1 : 0;
        for (QQuickItem* child : item->childItems())
            cells += cellsUnder(child);
        return cells;
    }
};

TEST_F(TvGuideTest, ArrowsMoveThroughTheGuideAndSelectPlaysTheChannel) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1600, 900)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Guide"), QStringLiteral("tv-guide")));

    // The side menu opens Live.
    ASSERT_NO_FATAL_FAILURE(openFromSideMenu(3, "tv-guide-no-menu"));
    QQuickItem* guide = InProcessApp::waitForItem(m_window, QStringLiteral("tv-epg-guide"), kStepMs);
    ASSERT_NE(guide, nullptr) << shot("tv-guide-none");
    ASSERT_TRUE(QTest::qWaitFor([&] { return guide->property("status").toString() == "ready"; }, kSyncMs))
        << shot("tv-guide-not-ready");

    // Right from the menu: the selected category; Right again: its first row.
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(waitForFocus(QStringLiteral("guideSidebarItem1")))
        << focusedName().toStdString() << " " << shot("tv-guide-no-sidebar");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(waitForFocus(QStringLiteral("guideRow0"))) << shot("tv-guide-no-row");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return text("guideBannerBadgeText") == QLatin1String("LIVE"); }, kStepMs))
        << shot("tv-guide-no-banner");
    const QString firstTitle = text("guideBannerTitle");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("tv-guide-row0"));

    // Down: the next row, and the banner with it.
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(waitForFocus(QStringLiteral("guideRow1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("guideBannerTitle") != firstTitle; }, kStepMs));
    const QString secondTitle = text("guideBannerTitle");

    // Right: the programme after the one on air; the badge shows its start.
    // Until the row's own programmes are read it holds only what is on air,
    // and Right past that moves the window instead, so wait for them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return programmeCells(QStringLiteral("guideRow1")) >= 2; }, kStepMs))
        << shot("tv-guide-row1-unread");
    const QString liveProgramme = text("guideBannerProgramme");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("guideBannerProgramme") != liveProgramme; }, kStepMs))
        << shot("tv-guide-no-next-programme");
    EXPECT_EQ(text("guideBannerBadgeText").size(), 5) << text("guideBannerBadgeText").toStdString();
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("tv-guide-next-programme"));

    // Left from there: back to live and on to the selected category.
    QTest::keyClick(m_window, Qt::Key_Left);
    ASSERT_TRUE(waitForFocus(QStringLiteral("guideSidebarItem1"))) << shot("tv-guide-left");
    // Right returns to the row that had focus.
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(waitForFocus(QStringLiteral("guideRow1")));

    // Select plays that channel as live, with the category's rows to zap.
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitForPlayerTakingFirstQuality()) << shot("tv-guide-no-player");
    const QVariantMap launch = topArguments();
    EXPECT_TRUE(launch.value("isLive").toBool());
    EXPECT_EQ(launch.value("title").toString(), secondTitle);
    EXPECT_TRUE(launch.contains("liveChannels"));
    EXPECT_EQ(launch.value("liveInitialIndex").toInt(), 1);
    InProcessApp::screenshot(m_window, QStringLiteral("tv-guide-playing"));
}

}  // namespace
}  // namespace tavix::e2e
