// The films tab end to end in a real window against the dev environment, by
// keyboard only: after the boot sync, the side menu opens Movies, whose rows
// list the categories; a category row's See-all card opens the category page,
// sorted by year and paged to its end by the arrow keys, and back again; a
// genre chip turns the tab into the browse grid with its count, and "All
// Categories" turns it back. Pictured at 1280x800 (TV) and 1000x700.

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

// Three film categories of about 70 films each: a category page has a second page.
fakes::DevEnvironmentOptions catalogueTabWorld() {
    return sizedWorld({.films = 210, .live = 20, .series = 6, .categories = 3, .seasons = 1, .episodes = 2});
}

class CatalogueTabTest : public AppTest {
protected:
    void SetUp() override { startWorld(catalogueTabWorld()); }
};

TEST_F(CatalogueTabTest, MoviesRowsCategoryPageAndGenreGridByKeyboard) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Tabs"), QStringLiteral("catalogue-tab")));

    // The side menu opens Movies; Right enters its rows.
    ASSERT_NO_FATAL_FAILURE(openFromSideMenu(1, "catalogue-tab-no-menu"));
    ASSERT_NE(InProcessApp::waitForItem(m_window, QStringLiteral("catalogueTab"), kStepMs), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("catalogueCategoryRow") != nullptr; }, kStepMs))
        << shot("catalogue-tab-no-rows");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kStepMs))
        << "Right from the menu left the focus at " << focusedName().toStdString() << " "
        << shot("catalogue-tab-no-content-focus");
    EXPECT_NE(visible("genreChipsBar"), nullptr) << "the dev backend lists genres";
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("catalogue-tab-movies-1280"));

    // Up from the top row into the genre chips; the first genre opens the grid.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Up, [&] { return focusInside("genreChips"); }, 12))
        << focusedName().toStdString() << " " << shot("catalogue-tab-no-chips");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Left,
        [&] {
            return focusedName() == QLatin1String("genreChip") &&
                   m_window->activeFocusItem()->property("index").toInt() == 0;
        },
        8));
    QTest::keyClick(m_window, Qt::Key_Right);
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QQuickItem* browseGrid = InProcessApp::waitForItem(m_window, QStringLiteral("browseGrid"), kStepMs);
    ASSERT_NE(browseGrid, nullptr) << shot("catalogue-tab-no-browse");
    QQuickItem* results = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            results = visible("browseCount");
            return results && QRegularExpression(QStringLiteral("^[1-9]\\d* results$"))
                                  .match(results->property("text").toString())
                                  .hasMatch();
        },
        kStepMs))
        << (results ? results->property("text").toString().toStdString() : std::string()) << " "
        << shot("catalogue-tab-no-results");
    EXPECT_EQ(visible("browseTitle")->property("text").toString(), QStringLiteral("Action"));
    EXPECT_GT(browseGrid->property("count").toInt(), 0);
    InProcessApp::waitUntilSettled(browseGrid);
    InProcessApp::screenshot(m_window, QStringLiteral("catalogue-tab-browse-1280"));

    m_window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("shellRail") != nullptr; }, kStepMs));
    // The new layout may have built the grid anew.
    InProcessApp::waitUntilSettled(visible("browseGrid"));
    InProcessApp::screenshot(m_window, QStringLiteral("catalogue-tab-browse-1000"));
    m_window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("tvSideNavigation") != nullptr; }, kStepMs));

    // "All Categories" by the keys: back to the rows.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Tab, [&] { return focusedName() == QLatin1String("browseBack"); }, 8))
        << focusedName().toStdString() << " " << shot("catalogue-tab-no-back");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("browseGrid") == nullptr && visible("catalogueList"); },
                                kStepMs))
        << shot("catalogue-tab-still-browsing");
    if (!focusInside("catalogueList")) {
        ASSERT_TRUE(pressUntil(
            Qt::Key_Down, [&] { return focusInside("catalogueList"); }, 4))
            << m_walk.toStdString() << " " << shot("catalogue-tab-no-rows-focus");
    }

    // Down to the first category row, along it to its See-all card.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusInside("catalogueCategoryRow"); }, 8))
        << focusedName().toStdString() << " " << shot("catalogue-tab-no-category-row");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Right, [&] { return focusedName() == QLatin1String("catalogueSeeAllCard"); }, 30))
        << focusedName().toStdString() << " " << shot("catalogue-tab-no-see-all");
    InProcessApp::tapKey(m_window, Qt::Key_Return);

    // The category page: 60 titles, then Year, then every page by the arrows.
    QQuickItem* grid = InProcessApp::waitForItem(m_window, QStringLiteral("categoryGrid"), kStepMs);
    ASSERT_NE(grid, nullptr) << shot("catalogue-tab-no-category-page");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("count").toInt() >= 60; }, kStepMs))
        << grid->property("count").toInt();
    QQuickItem* counter = visible("categoryCount");
    ASSERT_NE(counter, nullptr);
    const QRegularExpression items(QStringLiteral("^(\\d+) items$"));
    const auto match = items.match(counter->property("text").toString());
    ASSERT_TRUE(match.hasMatch()) << counter->property("text").toString().toStdString();
    const int total = match.captured(1).toInt();
    ASSERT_GT(total, 60);
    // Once the push has ended the tab below is hidden, out of the arrows'
    // reach; a loaded machine can take longer than the transition's time.
    QQuickItem* stack = InProcessApp::waitForItem(m_window, QStringLiteral("pageStack"), kStepMs);
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !stack->property("busy").toBool() && visible("catalogueList") == nullptr; }, kStepMs))
        << shot("catalogue-tab-still-pushing");
    // Tab walks into the grid when the page's focus has not settled there.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Tab, [&] { return focusInside("categoryGrid"); }, 8))
        << m_walk.toStdString() << " " << shot("catalogue-tab-grid-focus");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Up, [&] { return focusedName().startsWith(QLatin1String("categorySort_")); }, 2))
        << m_walk.toStdString() << " " << shot("catalogue-tab-no-sort");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Right, [&] { return focusedName() == QLatin1String("categorySort_2"); }, 3));
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return visible("categorySort_2")->property("selected").toBool(); }, 2000));
    InProcessApp::screenshot(m_window, QStringLiteral("catalogue-tab-category-year"));
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("categoryGrid"); }, kStepMs));
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return grid->property("count").toInt() == total; }, 80))
        << "the arrows paged to " << grid->property("count").toInt() << " of " << total << " "
        << shot("catalogue-tab-not-paged");
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible("categoryLoadingMore") == nullptr; }, kStepMs))
        << "the last page still offers more";
    InProcessApp::screenshot(m_window, QStringLiteral("catalogue-tab-category-end"));
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("categoryGrid") == nullptr && visible("catalogueTab"); },
                                kStepMs))
        << shot("catalogue-tab-no-way-back");

    // The tab at 1000x700 (the rail).
    m_window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("shellRail") != nullptr; }, kStepMs));
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("catalogue-tab-movies-1000"));
}

}  // namespace
}  // namespace tavix::e2e
