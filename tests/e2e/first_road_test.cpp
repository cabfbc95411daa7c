// The first road of a newcomer, end to end in a real window against the dev
// environment (stand-in backend and Xtream panel): the first-run notice, sign
// in with the demo account, onboarding creates a profile with an Xtream
// source from the panel, the boot sync runs with visible progress, and the
// main shell follows. Then the catalogue file holds what the panel serves, and
// the keyboard alone walks the shell's tabs to a category and a film's page.

#include <QTest>

#include <sqlite3.h>

#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions firstRoadWorld() {
    return sizedWorld({.films = 60, .live = 40, .series = 10, .categories = 4, .seasons = 2, .episodes = 3});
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

class FirstRoadTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("first-road");
        startWorld(firstRoadWorld());
    }

    // Whether a visible category row with a title shows (the tab lists its
    // categories); on the TV layout the live tab's guide lists them in its
    // sidebar, after its favourites item.
    bool categoriesListed() const {
        QQuickItem* title = visible("catalogueRowTitle");
        if (title && !title->property("text").toString().isEmpty())
            return true;
        QQuickItem* category = visible("guideSidebarItem1");
        return category != nullptr;
    }

    // From the home, with the arrow and select keys only: the side menu opens
    // the Live, Series and Movies tabs, each listing its categories; the end
    // of a film row opens its category's page with its titles, and a title
    // there opens its detail page with its data.
    void walkTheShellByKeyboard() {
        QTest::keyClick(m_window, Qt::Key_Left);
        ASSERT_TRUE(waitForFocus(QStringLiteral("main_shell_nav_0")))
            << focusedName().toStdString() << " " << shot("first-road-no-menu");
        const char* tabs[] = {"shellTab_catalogue-movies", "shellTab_catalogue-series",
                              "shellTab_catalogue-live"};
        for (int index = 1; index <= 3; ++index) {
            QTest::keyClick(m_window, Qt::Key_Down);
            ASSERT_TRUE(waitForFocus(QStringLiteral("main_shell_nav_%1").arg(index)))
                << "focus at " << focusedName().toStdString() << " " << shot("first-road-menu-down");
            InProcessApp::tapKey(m_window, Qt::Key_Return);
            EXPECT_NE(InProcessApp::waitForItem(m_window, QString::fromLatin1(tabs[index - 1]), kStepMs),
                      nullptr);
            EXPECT_TRUE(QTest::qWaitFor([&] { return categoriesListed(); }, kStepMs))
                << tabs[index - 1] << " lists no categories; " << shot("first-road-no-categories");
        }
        InProcessApp::screenshot(m_window, QStringLiteral("first-road-live-tab"));

        // Back to the films, into the first row and along it to its "See All".
        QTest::keyClick(m_window, Qt::Key_Up);
        QTest::keyClick(m_window, Qt::Key_Up);
        ASSERT_TRUE(waitForFocus(QStringLiteral("main_shell_nav_1")));
        InProcessApp::tapKey(m_window, Qt::Key_Return);
        QTest::keyClick(m_window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QQuickItem* item = m_window->activeFocusItem();
                QQuickItem* tab = visible("shellTab_catalogue-movies");
                return item && tab && tab->isAncestorOf(item);
            },
            kStepMs))
            << "Right from the menu left the focus at " << focusedName().toStdString() << " "
            << shot("first-road-no-content-focus");
        InProcessApp::screenshot(m_window, QStringLiteral("first-road-movies-tab"));
        // Along the row to its end; a row ending without a category's See All
        // (the popular films, when their feed has come first) leads Down to
        // the next.
        for (int step = 0; step < 400 && focusedName() != QLatin1String("catalogueSeeAllCard"); ++step) {
            QQuickItem* before = m_window->activeFocusItem();
            QTest::keyClick(m_window, Qt::Key_Right);
            QTest::qWait(10);
            if (m_window->activeFocusItem() == before) {
                QTest::keyClick(m_window, Qt::Key_Down);
                InProcessApp::waitUntilSettled(m_window->activeFocusItem());
            }
        }
        ASSERT_EQ(focusedName(), QStringLiteral("catalogueSeeAllCard")) << shot("first-road-no-see-all");
        InProcessApp::tapKey(m_window, Qt::Key_Return);

        // The category's page lists its titles; the keys reach its first card.
        QQuickItem* grid = InProcessApp::waitForItem(m_window, QStringLiteral("categoryGrid"), kStepMs);
        ASSERT_NE(grid, nullptr) << shot("first-road-no-category");
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("count").toInt() > 0; }, kStepMs));
        InProcessApp::screenshot(m_window, QStringLiteral("first-road-category"));
        const auto inGrid = [&] {
            QQuickItem* item = m_window->activeFocusItem();
            return item && grid->isAncestorOf(item);
        };
        // The page sets no first focus of its own: Tab walks into the grid.
        for (int step = 0; step < 6 && !inGrid(); ++step) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QTest::qWait(50);
        }
        ASSERT_TRUE(inGrid()) << "no title of the category takes the focus; at "
                              << focusedName().toStdString() << " " << shot("first-road-grid-focus");
        InProcessApp::tapKey(m_window, Qt::Key_Return);

        // The film's detail page shows its data: its name and its facts line.
        const auto shown = [&](const char* name) {
            QQuickItem* item = visible(name);
            return item ? item->property("text").toString() : QString();
        };
        // The name, or the backend's logo in its place.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !shown("detailTitle").isEmpty() ||
                       InProcessApp::readyImages(m_window->contentItem(), QStringLiteral("detailLogo")) == 1;
            },
            kStepMs))
            << shot("first-road-no-detail");
        EXPECT_NE(visible("detailBackdrop"), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("detailRating").isEmpty(); }, kStepMs))
            << "no rating on the film's page";
        InProcessApp::screenshot(m_window, QStringLiteral("first-road-detail"));

        // Back twice: the category page, then the shell with its films tab.
        QTest::keyClick(m_window, Qt::Key_Escape);
        ASSERT_NE(InProcessApp::waitForItem(m_window, QStringLiteral("categoryGrid"), kStepMs), nullptr);
        QTest::keyClick(m_window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return InProcessApp::homeShown(m_window); }, kStepMs));
    }

    // The shell at 1280 (TV: the side menu), 1000 (the rail) and 800 px (the
    // bottom bar) wide, pictured among the test artefacts.
    void pictureTheShellAtEachWidth() {
        const struct {
            int width;
            const char* marker;
        } widths[] = {{1280, "tvSideNavigation"}, {1000, "shellRail"}, {800, "shellBottomBar"}};
        for (const auto& entry : widths) {
            m_window->resize(entry.width, 800);
            EXPECT_TRUE(QTest::qWaitFor([&] { return visible(entry.marker) != nullptr; }, kStepMs))
                << entry.marker << " at " << entry.width;
            const QString path =
                InProcessApp::screenshot(m_window, QStringLiteral("shell-%1").arg(entry.width));
            EXPECT_FALSE(path.isEmpty());
        }
        m_window->resize(1280, 800);
    }
};

TEST_F(FirstRoadTest, FromAFreshStartToTheLandingPageWithASyncedCatalogue) {
    ASSERT_NO_FATAL_FAILURE(openWindow());

    QQuickItem* accept = need("disclaimerAcceptButton");
    ASSERT_NE(accept, nullptr);
    InProcessApp::click(m_window, accept);

    QQuickItem* email = need("emailField");
    ASSERT_NE(email, nullptr);
    ASSERT_TRUE(InProcessApp::type(m_window, email, m_world->demoEmail()));
    QQuickItem* password = need("passwordField");
    ASSERT_NE(password, nullptr);
    ASSERT_TRUE(InProcessApp::type(m_window, password, m_world->demoPassword()));
    // Enter in the password field sends the form.
    InProcessApp::tapKey(m_window, Qt::Key_Return);

    // Onboarding: the profile, then its source from the panel.
    QQuickItem* profileName = need("profileNameField");
    ASSERT_NE(profileName, nullptr);
    ASSERT_TRUE(InProcessApp::type(m_window, profileName, QStringLiteral("Road")));
    // Through the steps until the source form shows.
    QQuickItem* server = nullptr;
    for (int step = 0; step < 4 && !server; ++step) {
        if (QQuickItem* next = InProcessApp::waitForItem(m_window, QStringLiteral("wizardNextButton"), 2'000))
            InProcessApp::click(m_window, next);
        server = InProcessApp::waitForItem(m_window, QStringLiteral("serverUrlField"), 2'000);
    }
    ASSERT_NE(server, nullptr) << shot("first-road-wizard");
    ASSERT_TRUE(InProcessApp::type(m_window, server, m_world->panelUrl()));
    QQuickItem* username = need("usernameField");
    ASSERT_NE(username, nullptr);
    ASSERT_TRUE(InProcessApp::type(m_window, username, m_world->panelUsername()));
    QQuickItem* panelPassword = need("passwordField");
    ASSERT_NE(panelPassword, nullptr);
    ASSERT_TRUE(InProcessApp::type(m_window, panelPassword, m_world->panelPassword()));
    InProcessApp::screenshot(m_window, QStringLiteral("first-road-source"));
    QQuickItem* create = need("createProfileButton");
    ASSERT_NE(create, nullptr);
    InProcessApp::click(m_window, create);

    // The boot sync shows its progress (a small catalogue can be done before
    // a look at the window catches it, so it is pictured when seen, not
    // required), then the landing page follows.
    bool progressPictured = false;
    const bool landed = QTest::qWaitFor(
        [&] {
            if (!progressPictured && visible("syncBanner")) {
                InProcessApp::screenshot(m_window, QStringLiteral("first-road-sync"));
                progressPictured = true;
            }
            if (QQuickItem* recap = visible("recapContinue"))
                InProcessApp::click(m_window, recap);
            return InProcessApp::homeShown(m_window);
        },
        kSyncMs);
    ASSERT_TRUE(landed) << shot("first-road-end");
    InProcessApp::screenshot(m_window, QStringLiteral("first-road-landing"));

    // The catalogue file holds what the panel serves (the landing page can
    // show behind the boot-sync gate before the sync has written).
    const QString file = catalogueFile();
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

    walkTheShellByKeyboard();
    if (HasFatalFailure())
        return;
    pictureTheShellAtEachWidth();
}

}  // namespace
}  // namespace tavix::e2e
