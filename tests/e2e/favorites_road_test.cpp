// The favourites page and the quick actions end to end in a real window
// against the dev environment, by keyboard only: after the boot sync the
// Movies tab shows the demo profile's favourite films in its "Favorite
// Movies" row; See All opens the favourites page listing them; the menu key
// on a card opens the quick-actions sheet, whose favourite tile removes the
// favourite on the backend while the card stays on the open page. Pictured
// at 1280x800 (TV) and 1000x700.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"
#include "support/screenshots.h"

namespace tavix::e2e {
namespace {

constexpr int kRoadStepMs = 30'000;
constexpr int kRoadSyncMs = 180'000;

fakes::DevEnvironmentOptions favoritesWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 40;
    options.catalogue.liveChannels = 10;
    options.catalogue.series = 3;
    options.catalogue.categoriesPerKind = 2;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    options.extraFavoriteFilms = 20;
    return options;
}

class FavoritesRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(favoritesWorld());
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
    bool focusInside(const char* name) const {
        for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName() == QLatin1String(name))
                return true;
        }
        return false;
    }
    bool pressUntil(int key, const std::function<bool()>& done, int times) {
        m_walk = focusedName();
        for (int step = 0; step < times && !done(); ++step) {
            QTest::keyClick(m_window, Qt::Key(key));
            QTest::qWait(40);
            m_walk += QStringLiteral(" > ") + focusedName();
        }
        return QTest::qWaitFor(done, 2000);
    }
    QQuickItem* visible(const char* name) const {
        return findVisible(m_window->contentItem(), QString::fromLatin1(name));
    }
    // The demo profile's favourite films on the backend.
    int favoriteFilms() const {
        int films = 0;
        for (const QString& profileId : m_profiles) {
            for (const QJsonValue& favorite : m_world->backend().favorites().virtualFavorites(profileId))
                films += favorite.toObject().value(QStringLiteral("content_type")).toString() ==
                         QLatin1String("movie");
        }
        return films;
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    QQuickWindow* m_window = nullptr;
    QString m_walk;
    QStringList m_profiles;
};

TEST_F(FavoritesRoadTest, FavoriteMoviesSeeAllPageAndQuickActionsByKeyboard) {
    auto engine = m_app->start();
    ASSERT_NE(engine, nullptr);
    m_window = InProcessApp::windowOf(*engine);
    ASSERT_NE(m_window, nullptr);
    m_window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    ASSERT_TRUE(
        InProcessApp::onboard(m_window,
                              {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Favourites"),
                               m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                              QStringLiteral("favorites-road"), kRoadStepMs, kRoadSyncMs));
    const auto account = m_world->backend().accountOf(m_world->demoEmail());
    ASSERT_TRUE(account.has_value());
    for (const QJsonValue& profile : m_world->backend().profiles(*account))
        m_profiles << profile.toObject().value(QStringLiteral("id")).toString();

    // Movies from the side menu; Right into its rows, Down to Favorite Movies.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::keyClick(m_window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_0"); }, 1000);
        },
        kRoadStepMs))
        << focusedName().toStdString() << " " << shot("favorites-road-no-menu");
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_1"); }, kRoadStepMs));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("catalogueItem_favorites") != nullptr; }, kRoadStepMs))
        << shot("favorites-road-no-favorites-row");
    const int before = favoriteFilms();
    ASSERT_GT(before, 20) << "the demo profile has more favourite films than the row shows";
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kRoadStepMs))
        << focusedName().toStdString() << " " << shot("favorites-road-no-rows-focus");
    InProcessApp::waitUntilSettled(m_window->contentItem());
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
    QTest::keyClick(m_window, Qt::Key_Return);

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
    QTest::keyClick(m_window, Qt::Key_Return);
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
