// The live tab's Live mode end to end in a real window below the TV width,
// by keyboard only, against the dev environment: the side menu opens Live,
// Right gives the chip row the keys, Right and Enter choose another
// category, Down enters its channels and Enter plays one with the category
// as the zapping order; Back returns, and the Favorites chip lists the
// profile's live favourites. At 1280x800 (a TV layout) the tab shows the
// programme guide instead.

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QTest>

#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions liveWorld() {
    // Categories of about 30 channels: more than a category's first channels,
    // which stand in while its page loads.
    return sizedWorld({.films = 10, .live = 150, .series = 2, .categories = 5, .seasons = 1, .episodes = 1});
}

QJsonObject liveFavourite(const QString& id, const QString& name, const QString& favoriteId) {
    return QJsonObject{{"id", id},
                       {"source_id", "fav-source"},
                       {"name", name},
                       {"type", "live"},
                       {"stream_url", "http://127.0.0.1:9/" + id},
                       {"created_at", "2026-01-01T00:00:00Z"},
                       {"favorite_id", favoriteId}};
}

// The texts of the items named `name` under `root`, in tree order.
void collectTexts(QQuickItem* root, const QString& name, QStringList& texts) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            texts << child->property("text").toString();
        collectTexts(child, name, texts);
    }
}

class LiveCatalogueTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("live-view");
        startWorld(liveWorld());
    }

    // Every profile of the demo account gets two live favourites and a film
    // on the backend.
    void seedFavourites() {
        const auto account = m_world->backend().accountOf(m_world->demoEmail());
        ASSERT_TRUE(account.has_value());
        for (const QJsonValue& profile : m_world->backend().profiles(*account)) {
            const QString id = profile.toObject().value("id").toString();
            QJsonObject film = liveFavourite("fav-film", "A Film", "fav-3");
            film.insert("type", "movie");
            m_world->backend().favorites().setChannels(
                id, QJsonArray{liveFavourite("fav-live-1", "Fav One", "fav-1"), film,
                               liveFavourite("fav-live-2", "Fav Two", "fav-2")});
        }
    }

    // The shell's navigation (the rail below the TV width) holds the keys.
    bool onNavigation() const {
        const QString name = focusedName();
        return name.startsWith(QLatin1String("railItem_")) ||
               name.startsWith(QLatin1String("main_shell_nav_"));
    }
    // Left until the navigation holds the keys, Down to Live, Enter. The
    // navigation's entries are made again while the first sync reports its
    // progress, and a Down then may pass them: the walk starts again from the
    // top.
    void openLiveByKeys() {
        ASSERT_TRUE(pressUntil(
            Qt::Key_Left, [&] { return onNavigation(); }, 8))
            << m_walk.toStdString() << " " << shot("live-view-no-navigation");
        bool onLive = false;
        for (int attempt = 0; attempt < 3 && !onLive; ++attempt) {
            pressUntil(Qt::Key_Up, [&] { return focusedName().endsWith(QLatin1String("_0")); }, 8);
            onLive = pressUntil(
                Qt::Key_Down, [&] { return focusedName().endsWith(QLatin1String("_3")); }, 4);
        }
        ASSERT_TRUE(onLive) << m_walk.toStdString() << " " << shot("live-view-no-live-entry");
        InProcessApp::tapKey(m_window, Qt::Key_Return);
    }

    QString chipLabel(int index) const {
        QQuickItem* chip = visible(QStringLiteral("liveCategoryChip%1").arg(index));
        QStringList texts;
        if (chip)
            collectTexts(chip, QStringLiteral("liveCategoryChipLabel"), texts);
        return texts.value(0);
    }
};

TEST_F(LiveCatalogueTest, KeysChooseACategoryPlayAChannelAndShowTheFavourites) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1000, 700)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Live"), QStringLiteral("live-view")));
    // Favourites the app has not read yet: F5 in the favourites brings them.
    ASSERT_NO_FATAL_FAILURE(seedFavourites());

    ASSERT_NO_FATAL_FAILURE(openLiveByKeys());
    QQuickItem* view = need("liveCatalogueView", kSyncMs);
    ASSERT_NE(view, nullptr) << shot("live-view-none");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->property("status").toString() == "ready"; }, kSyncMs))
        << shot("live-view-not-ready");
    EXPECT_EQ(visible("tv-epg-guide"), nullptr);

    // Right from the menu into the view (where the shell last left the keys
    // there), Up to the chips: the selected chip, the first category.
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(pressUntil(
        Qt::Key_Up, [&] { return focusedName().startsWith(QLatin1String("liveCategoryChip")); }, 4))
        << m_walk.toStdString() << " " << shot("live-view-no-chip");
    ASSERT_TRUE(waitForFocus(QStringLiteral("liveCategoryChip1"))) << focusedName().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("liveChannelTile0") != nullptr; }, kSyncMs))
        << shot("live-view-no-tiles");
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("live-view-first-category"));

    // Right and Enter: the next category, its title and its channels.
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(waitForFocus(QStringLiteral("liveCategoryChip2"))) << shot("live-view-no-second-chip");
    const QString second = chipLabel(2);
    ASSERT_FALSE(second.isEmpty());
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("liveFeedTitle") == second; }, kStepMs))
        << text("liveFeedTitle").toStdString() << " " << shot("live-view-no-second-category");

    // Down: the first channel of that category; Enter plays it.
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(waitForFocus(QStringLiteral("liveChannelTile0")))
        << focusedName().toStdString() << " " << shot("live-view-no-tile-focus");
    // Down walks past the first channels to the page's, and Up comes back.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName() == QLatin1String("liveChannelTile20"); }, 24))
        << m_walk.toStdString() << " " << shot("live-view-list-stuck");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Up, [&] { return focusedName() == QLatin1String("liveChannelTile0"); }, 24))
        << m_walk.toStdString() << " " << shot("live-view-list-no-way-up");
    QStringList names;
    collectTexts(visible("liveChannelTile0"), QStringLiteral("liveTileName"), names);
    ASSERT_EQ(names.size(), 1);
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("live-view-second-category"));
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitForPlayerTakingFirstQuality())
        << shot("live-view-no-player");
    const QVariantMap launch = topArguments();
    EXPECT_TRUE(launch.value("isLive").toBool());
    EXPECT_EQ(launch.value("title").toString(), names.first());
    EXPECT_TRUE(launch.contains("liveChannels")) << "the category is the zapping order";
    EXPECT_EQ(launch.value("liveInitialIndex").toInt(), 0);
    InProcessApp::screenshot(m_window, QStringLiteral("live-view-playing"));

    // Back: the live view again, the chosen category still selected.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (playerPage())
                QTest::keyClick(m_window, Qt::Key_Escape);
            return QTest::qWaitFor([&] { return playerPage() == nullptr; }, 1500);
        },
        kStepMs))
        << shot("live-view-player-stays");
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("liveFeedTitle") == second; }, kStepMs))
        << shot("live-view-lost-category");

    // To the Favorites chip: Left to the side menu, Right to the selected
    // chip, Left twice, Enter.
    ASSERT_TRUE(pressUntil(
        Qt::Key_Left, [&] { return onNavigation(); }, 6))
        << m_walk.toStdString() << " " << shot("live-view-no-menu-after-back");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(pressUntil(
        Qt::Key_Up, [&] { return focusedName().startsWith(QLatin1String("liveCategoryChip")); }, 4))
        << m_walk.toStdString() << " " << shot("live-view-no-chip-after-back");
    ASSERT_TRUE(waitForFocus(QStringLiteral("liveCategoryChip2"))) << focusedName().toStdString();
    QTest::keyClick(m_window, Qt::Key_Left);
    QTest::keyClick(m_window, Qt::Key_Left);
    ASSERT_TRUE(waitForFocus(QStringLiteral("liveCategoryChip0"))) << shot("live-view-no-favorites-chip");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return text("liveFeedTitle") == QLatin1String("Favorite Channels"); }, kStepMs))
        << shot("live-view-no-favorites");
    QQuickItem* feed = need("liveFavoritesFeed");
    ASSERT_NE(feed, nullptr);
    // Down to Reorder, Down into the list, F5: the favourites load again.
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(waitForFocus(QStringLiteral("liveReorderButton"))) << shot("live-view-no-reorder-focus");
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(waitForFocus(QStringLiteral("liveChannelTile0")))
        << focusedName().toStdString() << " " << shot("live-view-no-favorite-focus");
    QTest::keyClick(m_window, Qt::Key_F5);
    QStringList favourites;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            favourites.clear();
            collectTexts(feed, QStringLiteral("liveTileName"), favourites);
            return favourites.size() >= 2 && favourites.first() == QLatin1String("Fav One");
        },
        kSyncMs))
        << favourites.join(",").toStdString() << " " << shot("live-view-favorites-missing");
    EXPECT_EQ(favourites.mid(0, 2), (QStringList{"Fav One", "Fav Two"}));
    EXPECT_FALSE(favourites.contains("A Film")) << "the film stays out of the live feed";
    EXPECT_NE(visible("liveReorderButton"), nullptr);
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("live-view-favorites"));

    // At the TV size the tab is the programme guide.
    m_window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("tv-epg-guide") != nullptr; }, kStepMs))
        << shot("live-view-no-guide-at-tv-size");
    EXPECT_EQ(visible("liveCatalogueView"), nullptr);
    InProcessApp::waitUntilSettled(m_window->contentItem());
    InProcessApp::screenshot(m_window, QStringLiteral("live-view-tv-size-guide"));
}

}  // namespace
}  // namespace tavix::e2e
