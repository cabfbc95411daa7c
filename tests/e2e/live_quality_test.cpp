// Opening a live station that the dev panel serves in two qualities, in the
// real app against the dev environment: the live quality sheet opens, the
// pick is remembered, "/player" is pushed with the live launch map, and the
// next opening of the station skips the sheet.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

#include "base/storage/file_preference_store.h"
#include "data/local/app_database.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kStepMs = 30'000;
constexpr int kSyncMs = 180'000;

fakes::DevEnvironmentOptions smallWorldWithCopies() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 20;
    options.catalogue.liveChannels = 16;
    options.catalogue.series = 4;
    options.catalogue.categoriesPerKind = 3;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.catalogue.qualityCopies = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

// A live channel whose station has exactly two copies, read from the file.
QString stationWithTwoCopies(const QString& file) {
    return InProcessApp::firstDatabaseValue(
        file,
        "SELECT id FROM local_channels WHERE type = 'live' AND live_group_key IN "
        "(SELECT live_group_key FROM local_channels WHERE type = 'live' GROUP BY live_group_key "
        "HAVING COUNT(*) = 2) ORDER BY id LIMIT 1");
}

// The arguments of the router's top page.
QVariantMap playerArguments(QObject* appRoot) {
    QObject* router = appRoot->property("router").value<QObject*>();
    if (!router)
        return {};
    const QVariantList pages = router->property("pages").toList();
    return pages.isEmpty() ? QVariantMap() : pages.last().toMap().value("arguments").toMap();
}

class LiveQualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(smallWorldWithCopies());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    QQuickItem* need(QQuickWindow* window, const char* name, int timeoutMs = kStepMs) {
        return InProcessApp::requireItem(window, QString::fromLatin1(name), QStringLiteral("live-quality"),
                                         timeoutMs);
    }

    // Sign in, onboard a profile with the panel as its source, and wait for
    // the landing page and the synced catalogue.
    bool reachHome(QQuickWindow* window) {
        QQuickItem* accept = need(window, "disclaimerAcceptButton");
        if (!accept)
            return false;
        InProcessApp::click(window, accept);
        QQuickItem* email = need(window, "emailField");
        if (!email || !InProcessApp::type(window, email, m_world->demoEmail()))
            return false;
        QQuickItem* password = need(window, "passwordField");
        if (!password || !InProcessApp::type(window, password, m_world->demoPassword()))
            return false;
        QTest::keyClick(window, Qt::Key_Return);
        QQuickItem* profileName = need(window, "profileNameField");
        if (!profileName || !InProcessApp::type(window, profileName, QStringLiteral("Live")))
            return false;
        QQuickItem* server = nullptr;
        for (int step = 0; step < 4 && !server; ++step) {
            if (QQuickItem* next =
                    InProcessApp::waitForItem(window, QStringLiteral("wizardNextButton"), 2'000))
                InProcessApp::click(window, next);
            server = InProcessApp::waitForItem(window, QStringLiteral("serverUrlField"), 2'000);
        }
        if (!server || !InProcessApp::type(window, server, m_world->panelUrl()))
            return false;
        QQuickItem* username = need(window, "usernameField");
        if (!username || !InProcessApp::type(window, username, m_world->panelUsername()))
            return false;
        QQuickItem* panelPassword = need(window, "passwordField");
        if (!panelPassword || !InProcessApp::type(window, panelPassword, m_world->panelPassword()))
            return false;
        QQuickItem* create = need(window, "createProfileButton");
        if (!create)
            return false;
        InProcessApp::click(window, create);
        return QTest::qWaitFor(
            [&] {
                if (QQuickItem* recap = findVisible(window->contentItem(), QStringLiteral("recapContinue")))
                    InProcessApp::click(window, recap);
                return InProcessApp::homeShown(window);
            },
            kSyncMs);
    }

    bool onPlayerRoute(QQuickWindow* window) {
        return findVisible(window->contentItem(), QStringLiteral("playerScreen")) != nullptr;
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
};

TEST_F(LiveQualityTest, TheSheetPicksTheCopyOnceAndTheNextOpeningSkipsIt) {
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    QQuickWindow* window = InProcessApp::windowOf(*engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(reachHome(window))
        << InProcessApp::screenshot(window, QStringLiteral("live-quality-home")).toStdString();

    const QString file = QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    QString channelId;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            channelId = stationWithTwoCopies(file);
            return !channelId.isEmpty();
        },
        kSyncMs))
        << "the synced catalogue holds no station in two copies";

    // What a live tile will do: hand the id to a live channel opener.
    QQuickItem* root = InProcessApp::appRootItem(window->contentItem());
    ASSERT_NE(root, nullptr) << "no app root in the window";
    QObject* appRoot = root->property("appRoot").value<QObject*>();
    QObject* opener = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(appRoot, "createViewModel", Q_RETURN_ARG(QObject*, opener),
                                          Q_ARG(QString, QStringLiteral("LiveChannelOpener")),
                                          Q_ARG(QVariantMap, QVariantMap()), Q_ARG(QObject*, root)));
    ASSERT_NE(opener, nullptr);

    ASSERT_TRUE(
        QMetaObject::invokeMethod(opener, "open", Q_ARG(QString, channelId), Q_ARG(QString, QString())));
    QQuickItem* second = need(window, "qualityRow1");
    ASSERT_NE(second, nullptr);
    ASSERT_NE(need(window, "qualityRow0"), nullptr);
    InProcessApp::waitUntilSettled(second);
    InProcessApp::screenshot(window, QStringLiteral("live-quality-sheet"));
    InProcessApp::click(window, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return onPlayerRoute(window); }, kStepMs))
        << InProcessApp::screenshot(window, QStringLiteral("live-quality-no-player")).toStdString();

    // The live launch map: the picked copy, alone in its zapping list.
    const QVariantMap launch = playerArguments(appRoot);
    EXPECT_TRUE(launch.value("isLive").toBool());
    const QString picked = launch.value("channelId").toString();
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_EQ(launch.value("liveInitialIndex").toInt(), 0);
    EXPECT_TRUE(launch.contains("liveChannels"));

    // The pick is remembered in the preference file.
    const QString preferences =
        QDir(m_app->configDir()).filePath(QLatin1String(FilePreferenceStore::kFileName));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile stored(preferences);
            return stored.open(QIODevice::ReadOnly) && stored.readAll().contains("live_quality_");
        },
        kStepMs))
        << "no remembered live quality in " << preferences.toStdString();

    // Back home, the same station opens without the sheet.
    // The first Back only hides the player's controls; the next one leaves.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!onPlayerRoute(window))
                return true;
            QTest::keyClick(window, Qt::Key_Escape);
            return false;
        },
        kStepMs));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(opener, "open", Q_ARG(QString, channelId), Q_ARG(QString, QString())));
    bool sheetSeen = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheetSeen = sheetSeen || findVisible(window->contentItem(), QStringLiteral("qualityRow0"));
            return onPlayerRoute(window);
        },
        kStepMs));
    EXPECT_FALSE(sheetSeen);
    EXPECT_EQ(playerArguments(appRoot).value("channelId").toString(), picked);
}

}  // namespace
}  // namespace tavix::e2e
