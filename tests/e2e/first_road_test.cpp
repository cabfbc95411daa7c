// The first road of a newcomer, end to end in a real window against the dev
// environment (stand-in backend and Xtream panel): the first-run notice, sign
// in with the demo account, onboarding creates a profile with an Xtream
// source from the panel, the boot sync runs with visible progress, and the
// main shell follows. Then the catalogue file holds what the panel serves, and
// the keyboard alone walks the shell's tabs to a category and a film's page.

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

    static QString focusedName(QQuickWindow* window) {
        QQuickItem* item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    }

    bool waitForFocus(QQuickWindow* window, const QString& name) {
        return QTest::qWaitFor([&] { return focusedName(window) == name; }, kStepMs);
    }

    // Whether a visible category row with a title shows (the tab lists its
    // categories); on the TV layout the live tab's guide lists them in its
    // sidebar, after its favourites item.
    static bool categoriesListed(QQuickWindow* window) {
        QQuickItem* title = findVisible(window->contentItem(), QStringLiteral("catalogueRowTitle"));
        if (title && !title->property("text").toString().isEmpty())
            return true;
        QQuickItem* category = findVisible(window->contentItem(), QStringLiteral("guideSidebarItem1"));
        return category != nullptr;
    }

    // From the home, with the arrow and select keys only: the side menu opens
    // the Live, Series and Movies tabs, each listing its categories; the end
    // of a film row opens its category's page with its titles, and a title
    // there opens its detail page with its data.
    void walkTheShellByKeyboard(QQuickWindow* window) {
        const auto shot = [&](const char* name) {
            return InProcessApp::screenshot(window, QString::fromLatin1(name)).toStdString();
        };
        QTest::keyClick(window, Qt::Key_Left);
        ASSERT_TRUE(waitForFocus(window, QStringLiteral("main_shell_nav_0")))
            << focusedName(window).toStdString() << " " << shot("first-road-no-menu");
        const char* tabs[] = {"shellTab_catalogue-movies", "shellTab_catalogue-series",
                              "shellTab_catalogue-live"};
        for (int index = 1; index <= 3; ++index) {
            QTest::keyClick(window, Qt::Key_Down);
            ASSERT_TRUE(waitForFocus(window, QStringLiteral("main_shell_nav_%1").arg(index)))
                << "focus at " << focusedName(window).toStdString() << " " << shot("first-road-menu-down");
            QTest::keyClick(window, Qt::Key_Return);
            EXPECT_NE(InProcessApp::waitForItem(window, QString::fromLatin1(tabs[index - 1]), kStepMs),
                      nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return categoriesListed(window); }, kStepMs))
                << tabs[index - 1] << " lists no categories; " << shot("first-road-no-categories");
        }
        InProcessApp::screenshot(window, QStringLiteral("first-road-live-tab"));

        // Back to the films, into the first row and along it to its "See All".
        QTest::keyClick(window, Qt::Key_Up);
        QTest::keyClick(window, Qt::Key_Up);
        ASSERT_TRUE(waitForFocus(window, QStringLiteral("main_shell_nav_1")));
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* item = window->activeFocusItem();
                QQuickItem* tab =
                    findVisible(window->contentItem(), QStringLiteral("shellTab_catalogue-movies"));
                return item && tab && tab->isAncestorOf(item);
            },
            kStepMs))
            << "Right from the menu left the focus at " << focusedName(window).toStdString() << " "
            << shot("first-road-no-content-focus");
        InProcessApp::screenshot(window, QStringLiteral("first-road-movies-tab"));
        for (int step = 0; step < 200 && focusedName(window) != QLatin1String("catalogueSeeAllCard");
             ++step) {
            QTest::keyClick(window, Qt::Key_Right);
            QTest::qWait(10);
        }
        ASSERT_EQ(focusedName(window), QStringLiteral("catalogueSeeAllCard"))
            << shot("first-road-no-see-all");
        QTest::keyClick(window, Qt::Key_Return);

        // The category's page lists its titles; the keys reach its first card.
        QQuickItem* grid = InProcessApp::waitForItem(window, QStringLiteral("categoryGrid"), kStepMs);
        ASSERT_NE(grid, nullptr) << shot("first-road-no-category");
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("count").toInt() > 0; }, kStepMs));
        InProcessApp::screenshot(window, QStringLiteral("first-road-category"));
        const auto inGrid = [&] {
            QQuickItem* item = window->activeFocusItem();
            return item && grid->isAncestorOf(item);
        };
        // The page sets no first focus of its own: Tab walks into the grid.
        for (int step = 0; step < 6 && !inGrid(); ++step) {
            QTest::keyClick(window, Qt::Key_Tab);
            QTest::qWait(50);
        }
        ASSERT_TRUE(inGrid()) << "no title of the category takes the focus; at "
                              << focusedName(window).toStdString() << " " << shot("first-road-grid-focus");
        QTest::keyClick(window, Qt::Key_Return);

        // The film's detail page shows its data: its name and its facts line.
        const auto shown = [&](const char* name) {
            QQuickItem* item = findVisible(window->contentItem(), QString::fromLatin1(name));
            return item ? item->property("text").toString() : QString();
        };
        // The name, or the backend's logo in its place.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !shown("detailTitle").isEmpty() ||
                       InProcessApp::readyImages(window->contentItem(), QStringLiteral("detailLogo")) == 1;
            },
            kStepMs))
            << shot("first-road-no-detail");
        EXPECT_NE(findVisible(window->contentItem(), QStringLiteral("detailBackdrop")), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("detailRating").isEmpty(); }, kStepMs))
            << "no rating on the film's page";
        InProcessApp::screenshot(window, QStringLiteral("first-road-detail"));

        // Back twice: the category page, then the shell with its films tab.
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_NE(InProcessApp::waitForItem(window, QStringLiteral("categoryGrid"), kStepMs), nullptr);
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return InProcessApp::homeShown(window); }, kStepMs));
    }

    // The shell at 1280 (TV: the side menu), 1000 (the rail) and 800 px (the
    // bottom bar) wide, pictured among the test artefacts.
    void pictureTheShellAtEachWidth(QQuickWindow* window) {
        const struct {
            int width;
            const char* marker;
        } widths[] = {{1280, "tvSideNavigation"}, {1000, "shellRail"}, {800, "shellBottomBar"}};
        for (const auto& entry : widths) {
            window->resize(entry.width, 800);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return findVisible(window->contentItem(), QString::fromLatin1(entry.marker)) != nullptr;
                },
                kStepMs))
                << entry.marker << " at " << entry.width;
            const QString path =
                InProcessApp::screenshot(window, QStringLiteral("shell-%1").arg(entry.width));
            EXPECT_FALSE(path.isEmpty());
        }
        window->resize(1280, 800);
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
    bool progressPictured = false;
    const bool landed = QTest::qWaitFor(
        [&] {
            if (!progressPictured && findVisible(window->contentItem(), QStringLiteral("syncBanner"))) {
                InProcessApp::screenshot(window, QStringLiteral("first-road-sync"));
                progressPictured = true;
            }
            if (QQuickItem* recap = findVisible(window->contentItem(), QStringLiteral("recapContinue")))
                InProcessApp::click(window, recap);
            return InProcessApp::homeShown(window);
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

    walkTheShellByKeyboard(window);
    if (HasFatalFailure())
        return;
    pictureTheShellAtEachWidth(window);
}

}  // namespace
}  // namespace tavix::e2e
