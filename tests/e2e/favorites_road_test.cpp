// The favourites page and quick actions end to end in a real window against
// the dev environment, by keyboard, in a world of many favourite films: the
// Movies tab's "Favorite Movies" row's See All opens the favourites page, and
// the menu key on a card opens the quick-actions sheet whose favourite tile
// removes the favourite. Pictured at 1280x800 (TV) and 1000x700.

#include "support/road_test_base.h"

namespace tavix::e2e {
namespace {

class FavoritesRoadTest : public RoadTest {
protected:
    void SetUp() override { startWorld(favoritesWorld()); }
};

TEST_F(FavoritesRoadTest, FavoriteMoviesSeeAllPageAndQuickActionsByKeyboard) {
    ASSERT_NO_FATAL_FAILURE(startAndOnboard(QStringLiteral("Favourites"), QStringLiteral("favorites-road")));

    // Movies from the side menu; Right into its rows, Down to Favorite Movies.
    ASSERT_NO_FATAL_FAILURE(openMoviesByKeys(QStringLiteral("favorites-road")));
    const int before = favoriteFilms();
    ASSERT_GT(before, 20) << "the demo profile has more favourite films than the row shows";
    // Down to the row, then along it to its See All; a row rebuilt under the
    // keys (the catalogue refreshing after the sync) sends the walk back.
    m_walk = focusedName();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int key = Qt::Key_Right;
            if (!focusInside("catalogueItem_favorites"))
                key = focusInside("catalogueCategoryRow") ? Qt::Key_Up : Qt::Key_Down;
            QTest::keyClick(m_window, Qt::Key(key));
            QTest::qWait(40);
            m_walk += QStringLiteral(" > ") + focusedName();
            return focusInside("contentRowSeeAllCard") && focusInside("catalogueItem_favorites");
        },
        kRoadStepMs))
        << m_walk.toStdString() << " " << shot("favorites-road-no-see-all");
    InProcessApp::tapKey(m_window, Qt::Key_Return);

    // The favourites page lists the favourite films.
    QQuickItem* grid = InProcessApp::waitForItem(m_window, QStringLiteral("favoritesGrid"), kRoadStepMs);
    ASSERT_NE(grid, nullptr) << shot("favorites-road-no-page");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("count").toInt() > 20; }, kRoadStepMs))
        << grid->property("count").toInt();
    const int shown = grid->property("count").toInt();
    QQuickItem* counter = visible("favoritesCount");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->property("text").toString(), QStringLiteral("%1 items").arg(shown));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("favoritesCard_0"); }, kRoadStepMs))
        << focusedName().toStdString() << " " << shot("favorites-road-no-card-focus");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("favorites-road-page-1280"));

    // The menu key: the quick actions, the favourite tile focused; Enter removes it.
    QTest::keyClick(m_window, Qt::Key_Menu);
    QQuickItem* favourite = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            favourite = visible("quickAction_favorite");
            return favourite && favourite->hasActiveFocus() &&
                   favourite->property("text").toString() == QLatin1String("Remove from favorites");
        },
        kRoadStepMs))
        << focusedName().toStdString() << " " << shot("favorites-road-no-sheet");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("favorites-road-sheet-1280"));
    m_window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->width() == 1000; }, kRoadStepMs));
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("favorites-road-sheet-1000"));
    m_window->resize(1280, 800);

    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("quickAction_favorite"); }, kRoadStepMs))
        << "the resize took the focus to " << focusedName().toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return favoriteFilms() == before - 1; }, kRoadStepMs))
        << "the backend still has " << favoriteFilms() << " favourite films";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* tile = visible("quickAction_favorite");
            return tile && tile->property("text").toString() == QLatin1String("Add to favorites");
        },
        kRoadStepMs))
        << shot("favorites-road-tile-unchanged");

    // Escape closes the sheet; the page keeps the card it was given.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("quickActionsCard") == nullptr; }, kRoadStepMs))
        << shot("favorites-road-sheet-stays");
    EXPECT_EQ(grid->property("count").toInt(), shown);
    EXPECT_NE(visible("favoritesGrid"), nullptr);
}

}  // namespace
}  // namespace tavix::e2e
