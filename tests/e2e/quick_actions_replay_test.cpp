// Replay from the quick actions end to end in a TV-size window against the
// dev environment, by keyboard only: in the live tab's guide, Select held
// on a channel row opens its quick actions; a channel without an archive
// offers no Replay and Escape gives the keys back to its row; on an
// archived channel Replay opens the replay programmes of that channel, and
// Escape closes them with the keys back on the row that opened them.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <memory>

#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kReplayStepMs = 30'000;
constexpr int kReplaySyncMs = 180'000;

fakes::DevEnvironmentOptions replayRoadWorld() {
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

class QuickActionsReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(replayRoadWorld());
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
    bool focusInside(const QString& name) const {
        for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == name)
                return true;
        }
        return false;
    }
    bool focusIs(const QString& name) {
        return QTest::qWaitFor([&] { return focusedName() == name; }, kReplayStepMs);
    }
    QQuickItem* visible(const char* name) const {
        return findVisible(m_window->contentItem(), QString::fromLatin1(name));
    }
    QString textOf(const char* name) const {
        QQuickItem* item = visible(name);
        return item ? item->property("text").toString() : QString();
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    QQuickWindow* m_window = nullptr;
};

TEST_F(QuickActionsReplayTest, HoldingSelectOnAnArchivedGuideRowLeadsToItsReplayProgrammes) {
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    m_window = InProcessApp::windowOf(*engine);
    ASSERT_NE(m_window, nullptr);
    m_window->resize(1600, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    ASSERT_TRUE(
        InProcessApp::onboard(m_window,
                              {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Replay"),
                               m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                              QStringLiteral("quick-replay"), kReplayStepMs, kReplaySyncMs));

    // The side menu opens Live, which is the guide at this size.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::keyClick(m_window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_0"); }, 1000);
        },
        kReplayStepMs))
        << focusedName().toStdString() << " " << shot("quick-replay-no-menu");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(focusIs(QStringLiteral("main_shell_nav_3")));
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem* guide = InProcessApp::waitForItem(m_window, QStringLiteral("tv-epg-guide"), kReplayStepMs);
    ASSERT_NE(guide, nullptr) << shot("quick-replay-no-guide");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return guide->property("status").toString() == "ready"; }, kReplaySyncMs))
        << shot("quick-replay-guide-not-ready");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(focusIs(QStringLiteral("guideSidebarItem1"))) << shot("quick-replay-no-sidebar");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(focusIs(QStringLiteral("guideRow0"))) << shot("quick-replay-no-row");

    // Down the rows until a channel offers Replay; the others are closed
    // again, the keys back on their row.
    QString row;
    QString channelTitle;
    bool withoutReplaySeen = false;
    for (int index = 0; index < 12; ++index) {
        row = QStringLiteral("guideRow%1").arg(index);
        ASSERT_TRUE(focusIs(row)) << focusedName().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !textOf("guideBannerTitle").isEmpty(); }, kReplayStepMs));
        channelTitle = textOf("guideBannerTitle");
        QTest::keyPress(m_window, Qt::Key_Select);
        const bool opened = QTest::qWaitFor(
            [&] {
                QQuickItem* favourite = visible("quickAction_favorite");
                return favourite && favourite->hasActiveFocus();
            },
            kReplayStepMs);
        QTest::keyRelease(m_window, Qt::Key_Select);
        ASSERT_TRUE(opened) << focusedName().toStdString() << " " << shot("quick-replay-no-sheet");
        EXPECT_EQ(guide->property("controller").value<QObject*>()->property("focusedRow").toInt(), index)
            << "the release after the hold moved nothing";
        if (visible("quickAction_replay"))
            break;
        withoutReplaySeen = true;
        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return visible("quickActionsCard") == nullptr; }, kReplayStepMs));
        ASSERT_TRUE(focusIs(row)) << "the keys went to " << focusedName().toStdString();
        QTest::keyClick(m_window, Qt::Key_Down);
    }
    ASSERT_NE(visible("quickAction_replay"), nullptr) << shot("quick-replay-no-archived-channel");
    EXPECT_TRUE(withoutReplaySeen)
        << "the dev guide starts with an archived channel: the other case went unseen";
    EXPECT_TRUE(textOf("quickAction_replay").contains(QStringLiteral("Replay")));
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("quick-replay-sheet"));

    // Right to Replay, Enter: the replay programmes of that channel (a
    // station in several qualities asks which copy first).
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusInside(QStringLiteral("quickAction_replay")); }, kReplayStepMs))
        << focusedName().toStdString();
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (focusInside(QStringLiteral("qualityRow0")))
                QTest::keyClick(m_window, Qt::Key_Return);
            return visible("catchupSheetTitle") != nullptr && visible("quickActionsCard") == nullptr;
        },
        kReplayStepMs))
        << focusedName().toStdString() << " " << shot("quick-replay-no-programmes");
    EXPECT_EQ(textOf("catchupSheetTitle"), channelTitle);
    // On the TV layout the newest programme takes the keys.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusInside(QStringLiteral("catchupProgrammeTile0")); }, kReplayStepMs))
        << "the replay programmes do not hold the keys: " << focusedName().toStdString() << " "
        << shot("quick-replay-programmes-no-keys");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("quick-replay-programmes"));

    // Escape: the programmes close and the row that opened them has the keys.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("catchupSheetTitle") == nullptr; }, kReplayStepMs))
        << shot("quick-replay-programmes-stay");
    ASSERT_TRUE(focusIs(row)) << "the keys went to " << focusedName().toStdString() << " "
                              << shot("quick-replay-focus-lost");
}

}  // namespace
}  // namespace tavix::e2e
