// Replay end to end in a real window against the dev environment. At
// desktop size the live tab's Replay switch lists the archived channels; a
// channel's replay sheet starts its second-newest past programme in the
// player with the newest as the programme that follows.

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <memory>

#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kStepMs = 30'000;
constexpr int kSyncMs = 180'000;

fakes::DevEnvironmentOptions replayWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 30;
    options.catalogue.liveChannels = 24;
    options.catalogue.series = 4;
    options.catalogue.categoriesPerKind = 3;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

// The arguments of the router's top page.
QVariantMap topArguments(QQuickWindow* window) {
    QObject* router = InProcessApp::router(window);
    if (!router)
        return {};
    const QVariantList pages = router->property("pages").toList();
    return pages.isEmpty() ? QVariantMap() : pages.last().toMap().value("arguments").toMap();
}

class CatchupReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(replayWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    bool startAt(int width, int height, const QString& prefix) {
        m_engine = m_app->start();
        if (!m_engine)
            return false;
        m_window = InProcessApp::windowOf(*m_engine);
        if (!m_window)
            return false;
        m_window->resize(width, height);
        if (!QTest::qWaitForWindowExposed(m_window))
            return false;
        return InProcessApp::onboard(
            m_window,
            {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Replay"), m_world->panelUrl(),
             m_world->panelUsername(), m_world->panelPassword()},
            prefix, kStepMs, kSyncMs);
    }
    std::string shot(const char* name) {
        return InProcessApp::screenshot(m_window, QString::fromLatin1(name)).toStdString();
    }
    QQuickItem* visible(const QString& name) const { return findVisible(m_window->contentItem(), name); }
    QQuickItem* need(const char* name) {
        return InProcessApp::requireItem(m_window, QString::fromLatin1(name), QStringLiteral("catchup"),
                                         kStepMs);
    }
    // The shell's tab at `index` through its rail or side menu item, until the tab shows.
    bool openTab(int index, const char* tabName) {
        return QTest::qWaitFor(
            [&] {
                if (visible(QString::fromLatin1(tabName)))
                    return true;
                QQuickItem* item = visible(QStringLiteral("railItem_%1").arg(index));
                if (!item)
                    item = visible(QStringLiteral("main_shell_nav_%1").arg(index));
                if (item) {
                    item->forceActiveFocus();
                    QTest::keyClick(m_window, Qt::Key_Return);
                }
                return QTest::qWaitFor([&] { return visible(QString::fromLatin1(tabName)) != nullptr; },
                                       1000);
            },
            kStepMs);
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};

TEST_F(CatchupReplayTest, ReplaySheetPlaysTheSecondNewestWithTheNewestNext) {
    ASSERT_TRUE(startAt(1000, 700, QStringLiteral("catchup-replay")));
    ASSERT_TRUE(openTab(3, "liveTab")) << shot("catchup-no-live-tab");
    QQuickItem* replaySwitch = need("liveModeReplay");
    ASSERT_NE(replaySwitch, nullptr);
    InProcessApp::click(m_window, replaySwitch);
    QQuickItem* tile = need("replayChannelTile");
    ASSERT_NE(tile, nullptr) << shot("catchup-no-replay-tiles");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("catchup-replay-view"));

    // The list may have been rebuilt meanwhile (the pages loading): a fresh look.
    tile = need("replayChannelTile");
    ASSERT_NE(tile, nullptr);
    InProcessApp::click(m_window, tile);
    QQuickItem* second = need("catchupProgrammeTile1");
    ASSERT_NE(second, nullptr) << shot("catchup-no-programmes");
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
    const QVariantMap launch = topArguments(m_window);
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
