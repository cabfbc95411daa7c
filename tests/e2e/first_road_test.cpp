// The first road of a newcomer, end to end in a real window against the dev
// environment (stand-in backend and Xtream panel): the first-run notice, sign
// in with the demo account, onboarding creates a profile with an Xtream
// source from the panel, the boot sync runs with visible progress, and the
// landing page follows. Then the catalogue file holds what the panel serves.

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <memory>

#include <sqlite3.h>

#include "data/local/app_database.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kStepMs = 30'000;
constexpr int kSyncMs = 180'000;

fakes::DevEnvironmentOptions smallWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 60;
    options.catalogue.liveChannels = 40;
    options.catalogue.series = 10;
    options.catalogue.categoriesPerKind = 4;
    options.catalogue.seasonsPerSeries = 2;
    options.catalogue.episodesPerSeason = 3;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

// One number from the catalogue file, read with SQLite directly.
qint64 count(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    qint64 value = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

class FirstRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(smallWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    // The named item, or a failure with a picture of the window.
    QQuickItem* need(QQuickWindow* window, const char* name, int timeoutMs = kStepMs) {
        return InProcessApp::requireItem(window, QString::fromLatin1(name), QStringLiteral("first-road"),
                                         timeoutMs);
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
};

TEST_F(FirstRoadTest, FromAFreshStartToTheLandingPageWithASyncedCatalogue) {
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    QQuickWindow* window = InProcessApp::windowOf(*engine);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QQuickItem* accept = need(window, "disclaimerAcceptButton");
    ASSERT_NE(accept, nullptr);
    InProcessApp::click(window, accept);

    QQuickItem* email = need(window, "emailField");
    ASSERT_NE(email, nullptr);
    ASSERT_TRUE(InProcessApp::type(window, email, m_world->demoEmail()));
    QQuickItem* password = need(window, "passwordField");
    ASSERT_NE(password, nullptr);
    ASSERT_TRUE(InProcessApp::type(window, password, m_world->demoPassword()));
    // Enter in the password field sends the form.
    QTest::keyClick(window, Qt::Key_Return);

    // Onboarding: the profile, then its source from the panel.
    QQuickItem* profileName = need(window, "profileNameField");
    ASSERT_NE(profileName, nullptr);
    ASSERT_TRUE(InProcessApp::type(window, profileName, QStringLiteral("Road")));
    // Through the steps until the source form shows.
    QQuickItem* server = nullptr;
    for (int step = 0; step < 4 && !server; ++step) {
        if (QQuickItem* next = InProcessApp::waitForItem(window, QStringLiteral("wizardNextButton"), 2'000))
            InProcessApp::click(window, next);
        server = InProcessApp::waitForItem(window, QStringLiteral("serverUrlField"), 2'000);
    }
    ASSERT_NE(server, nullptr)
        << InProcessApp::screenshot(window, QStringLiteral("first-road-wizard")).toStdString();
    ASSERT_TRUE(InProcessApp::type(window, server, m_world->panelUrl()));
    QQuickItem* username = need(window, "usernameField");
    ASSERT_NE(username, nullptr);
    ASSERT_TRUE(InProcessApp::type(window, username, m_world->panelUsername()));
    QQuickItem* panelPassword = need(window, "passwordField");
    ASSERT_NE(panelPassword, nullptr);
    ASSERT_TRUE(InProcessApp::type(window, panelPassword, m_world->panelPassword()));
    InProcessApp::screenshot(window, QStringLiteral("first-road-source"));
    QQuickItem* create = need(window, "createProfileButton");
    ASSERT_NE(create, nullptr);
    InProcessApp::click(window, create);

    // The boot sync shows its progress (a small catalogue can be done before
    // a look at the window catches it, so it is pictured when seen, not
    // required), then the landing page follows.
    QQuickItem* landing = nullptr;
    bool progressPictured = false;
    const bool landed = QTest::qWaitFor(
        [&] {
            if (!progressPictured && findVisible(window->contentItem(), QStringLiteral("syncBanner"))) {
                InProcessApp::screenshot(window, QStringLiteral("first-road-sync"));
                progressPictured = true;
            }
            if (QQuickItem* recap = findVisible(window->contentItem(), QStringLiteral("recapContinue")))
                InProcessApp::click(window, recap);
            landing = findVisible(window->contentItem(), QStringLiteral("routeScreen"));
            return landing && landing->property("text").toString() == QLatin1String("HomeScreen");
        },
        kSyncMs);
    ASSERT_TRUE(landed) << InProcessApp::screenshot(window, QStringLiteral("first-road-end")).toStdString();
    InProcessApp::screenshot(window, QStringLiteral("first-road-landing"));

    // The catalogue file holds what the panel serves (the landing page can
    // show behind the boot-sync gate before the sync has written).
    const QString file = QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    const auto& spec = m_world->options().catalogue;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return count(file, "SELECT COUNT(*) FROM local_channels") >=
                       spec.liveChannels + spec.films + spec.series &&
                   count(file, "SELECT COUNT(*) FROM local_categories") >= 3 * spec.categoriesPerKind;
        },
        kSyncMs))
        << "the boot sync wrote no catalogue";
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM local_channels WHERE type = 'live'"), spec.liveChannels);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM local_channels WHERE type = 'movie'"), spec.films);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM local_channels WHERE type = 'series'"), spec.series);
    EXPECT_EQ(count(file, "SELECT COUNT(*) FROM local_categories"), 3 * spec.categoriesPerKind);
    // The guide follows the catalogue in the background.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return count(file, "SELECT COUNT(*) FROM local_epg_programs") > 0; }, kSyncMs))
        << "no programmes from the panel's guide";
}

}  // namespace
}  // namespace tavix::e2e
