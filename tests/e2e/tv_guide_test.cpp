// The live tab's programme guide end to end in a TV-size window against the
// dev environment, by keyboard only: after the boot sync the side menu opens
// Live, which shows the guide; Right enters the categories and then the
// grid; Down and Right move through rows and programmes and the banner
// follows; Left at live goes back to the selected category and on to the
// side menu; Select on a row plays that live channel with its category's
// list to zap through.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <memory>

#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kGuideStepMs = 30'000;
constexpr int kGuideSyncMs = 180'000;

fakes::DevEnvironmentOptions guideWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 10;
    options.catalogue.liveChannels = 24;
    options.catalogue.series = 2;
    options.catalogue.categoriesPerKind = 2;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 1;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

class TvGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(guideWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    std::string shot(const char* name) {
        return InProcessApp::screenshot(m_window, QString::fromLatin1(name)).toStdString();
    }
    QString focusedName() const {
        QQuickItem* item = m_window->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    QString textOf(const char* name) const {
        QQuickItem* item = findVisible(m_window->contentItem(), QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
    bool focusIs(const QString& name) {
        return QTest::qWaitFor([&] { return focusedName() == name; }, kGuideStepMs);
    }
    bool onPlayerRoute() const {
        return findVisible(m_window->contentItem(), QStringLiteral("playerScreen")) != nullptr;
    }
    QVariantMap playerArguments() const {
        QQuickItem* root = InProcessApp::appRootItem(m_window->contentItem());
        QObject* appRoot = root ? root->property("appRoot").value<QObject*>() : nullptr;
        QObject* router = appRoot ? appRoot->property("router").value<QObject*>() : nullptr;
        const QVariantList pages = router ? router->property("pages").toList() : QVariantList();
        return pages.isEmpty() ? QVariantMap() : pages.last().toMap().value("arguments").toMap();
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    QQuickWindow* m_window = nullptr;
};

TEST_F(TvGuideTest, ArrowsMoveThroughTheGuideAndSelectPlaysTheChannel) {
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    m_window = InProcessApp::windowOf(*engine);
    ASSERT_NE(m_window, nullptr);
    m_window->resize(1600, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    ASSERT_TRUE(
        InProcessApp::onboard(m_window,
                              {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Guide"),
                               m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                              QStringLiteral("tv-guide"), kGuideStepMs, kGuideSyncMs));

    // The side menu opens Live.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::keyClick(m_window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_0"); }, 1000);
        },
        kGuideStepMs))
        << focusedName().toStdString() << " " << shot("tv-guide-no-menu");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("main_shell_nav_3")));
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem* guide = InProcessApp::waitForItem(m_window, QStringLiteral("tv-epg-guide"), kGuideStepMs);
    ASSERT_NE(guide, nullptr) << shot("tv-guide-none");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return guide->property("status").toString() == "ready"; }, kGuideSyncMs))
        << shot("tv-guide-not-ready");

    // Right from the menu: the selected category; Right again: its first row.
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(focusIs(QStringLiteral("guideSidebarItem1")))
        << focusedName().toStdString() << " " << shot("tv-guide-no-sidebar");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(focusIs(QStringLiteral("guideRow0"))) << shot("tv-guide-no-row");
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("guideBannerBadgeText") == QLatin1String("LIVE"); },
                                kGuideStepMs))
        << shot("tv-guide-no-banner");
    const QString firstTitle = textOf("guideBannerTitle");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("tv-guide-row0"));

    // Down: the next row, and the banner with it.
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("guideRow1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return textOf("guideBannerTitle") != firstTitle; }, kGuideStepMs));
    const QString secondTitle = textOf("guideBannerTitle");

    // Right: the programme after the one on air; the badge shows its start.
    const QString liveProgramme = textOf("guideBannerProgramme");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textOf("guideBannerProgramme") != liveProgramme; }, kGuideStepMs))
        << shot("tv-guide-no-next-programme");
    EXPECT_EQ(textOf("guideBannerBadgeText").size(), 5) << textOf("guideBannerBadgeText").toStdString();
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("tv-guide-next-programme"));

    // Left from there: back to live and on to the selected category.
    QTest::keyClick(m_window, Qt::Key_Left);
    ASSERT_TRUE(focusIs(QStringLiteral("guideSidebarItem1"))) << shot("tv-guide-left");
    // Right returns to the row that had focus.
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(focusIs(QStringLiteral("guideRow1")));

    // Select plays that channel as live, with the category's rows to zap.
    // A station served in several qualities asks which one first.
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (QQuickItem* quality = findVisible(m_window->contentItem(), QStringLiteral("qualityRow0")))
                InProcessApp::click(m_window, quality);
            return onPlayerRoute();
        },
        kGuideStepMs))
        << shot("tv-guide-no-player");
    const QVariantMap launch = playerArguments();
    EXPECT_TRUE(launch.value("isLive").toBool());
    EXPECT_EQ(launch.value("title").toString(), secondTitle);
    EXPECT_TRUE(launch.contains("liveChannels"));
    EXPECT_EQ(launch.value("liveInitialIndex").toInt(), 1);
    InProcessApp::screenshot(m_window, QStringLiteral("tv-guide-playing"));
}

}  // namespace
}  // namespace tavix::e2e
