// The browsing road end to end in a real window against the dev environment,
// by keyboard: a newcomer signs in and onboards; after the boot sync the
// Movies tab's arrows reach a film, Enter opens its page, another "Version" is
// chosen and played, Back, the further actions mark it watched, the heart
// makes it a favourite, Back, the tab's "Favorite Movies" row's See All opens
// the favourites page listing it, and the menu key on its card opens the
// quick-actions sheet whose favourite tile removes it. Also the favourites
// page and quick actions alone, in a world of many favourite films. Pictured
// at 1280x800 (TV) and 1000x700.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#include "data/local/app_database.h"
#include "fakes/backend/fake_backend.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "fakes/backend/fake_history_routes.h"
#include "fakes/dev/dev_environment.h"
#include "support/in_process_app.h"
#include "support/screenshots.h"

namespace tavix::e2e {
namespace {

constexpr int kRoadStepMs = 30'000;
constexpr int kRoadSyncMs = 180'000;
constexpr int kRoadPlaybackMs = 60'000;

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

// The dev world as `make run` stands it up: the server's default catalogue,
// a hidden film category, the demo profile's favourite films beyond what a
// row shows, and streams of the encoded film.
fakes::DevEnvironmentOptions makeRunWorld() {
    fakes::DevEnvironmentOptions options;
    options.hideFilmCategory = true;
    options.extraFavoriteFilms = 20;
    options.media = {.folder = QStringLiteral(TAVIX_E2E_MEDIA_DIR), .useFfmpeg = true};
    return options;
}

class RoadTest : public ::testing::Test {
protected:
    void startWorld(const fakes::DevEnvironmentOptions& options) {
        m_world = std::make_unique<fakes::DevEnvironment>(options);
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

    // The card model (ChannelCardModel) of the card holding the focus, or null.
    QObject* focusedCard() const {
        for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            auto* model = item->property("model").value<QObject*>();
            if (model && model->metaObject()->indexOfProperty("channelId") >= 0)
                return model;
        }
        return nullptr;
    }
    QString location() const { return InProcessApp::location(m_window); }
    // The focus item and its ancestors, for a failure message.
    QString focusChain() const {
        QStringList chain;
        for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem())
            chain << QString::fromLatin1(item->metaObject()->className()) + QLatin1Char(':') +
                         item->objectName();
        return chain.isEmpty() ? QStringLiteral("nothing") : chain.join(QStringLiteral(" < "));
    }
    // The index of the tab's row that holds the focus, or -1.
    int focusedRowIndex() const {
        for (QQuickItem* item = m_window->activeFocusItem(); item; item = item->parentItem()) {
            if (item->objectName().startsWith(QLatin1String("catalogueItem_")))
                return item->property("index").toInt();
        }
        return -1;
    }
    QString text(const char* name) const {
        QQuickItem* item = visible(name);
        return item ? item->property("text").toString() : QString();
    }
    // Starts the app at 1280x800 and walks the newcomer's way in; the demo
    // account's profiles afterwards.
    void startAndOnboard(const QString& profileName, const QString& prefix) {
        m_engine = m_app->start();
        ASSERT_NE(m_engine, nullptr);
        m_window = InProcessApp::windowOf(*m_engine);
        ASSERT_NE(m_window, nullptr);
        m_window->resize(1280, 800);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
        ASSERT_TRUE(
            InProcessApp::onboard(m_window,
                                  {m_world->demoEmail(), m_world->demoPassword(), profileName,
                                   m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                                  prefix, kRoadStepMs, kRoadSyncMs));
        const auto account = m_world->backend().accountOf(m_world->demoEmail());
        ASSERT_TRUE(account.has_value());
        for (const QJsonValue& profile : m_world->backend().profiles(*account))
            m_profiles << profile.toObject().value(QStringLiteral("id")).toString();
    }
    // From the shell: the side menu, Down to Movies, Enter, Right into its rows.
    void openMoviesByKeys() {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QTest::keyClick(m_window, Qt::Key_Left);
                return QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_0"); },
                                       1000);
            },
            kRoadStepMs))
            << focusedName().toStdString() << " " << shot("road-no-menu");
        QTest::keyClick(m_window, Qt::Key_Down);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_1"); }, kRoadStepMs));
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return visible("catalogueItem_favorites") != nullptr; }, kRoadStepMs))
            << shot("road-no-favorites-row");
        QTest::keyClick(m_window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kRoadStepMs))
            << focusedName().toStdString() << " " << shot("road-no-rows-focus");
        InProcessApp::waitUntilSettled(m_window->contentItem());
    }
    // The focused card's film when it is one of `wanted` (by TMDB id); a
    // continue-watching card plays at once and does not count.
    bool onWantedFilm(const QSet<qint64>& wanted) const {
        QObject* card = focusedCard();
        return card && !focusInside("catalogueContinueWatchingRow") &&
               card->property("type").toString() == QLatin1String("movie") &&
               wanted.contains(card->property("tmdbId").toLongLong());
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QString m_walk;
    QStringList m_profiles;
    bool m_rowEnded = false;
};

class FavoritesRoadTest : public RoadTest {
protected:
    void SetUp() override { startWorld(favoritesWorld()); }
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

class BrowsingRoadTest : public RoadTest {
protected:
    void SetUp() override {
        startWorld(makeRunWorld());
        if (!HasFatalFailure())
            ASSERT_TRUE(m_world->media().isEncoded()) << m_world->media().problem().toStdString();
    }

    QString catalogueFile() const {
        return QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    }
    // The TMDB ids of films the catalogue holds in more than one copy (whose
    // pages offer a "Version"), less the profile's favourites.
    QSet<qint64> heldFilmsNotFavourite() const {
        const QString held = InProcessApp::firstDatabaseValue(
            catalogueFile(),
            "SELECT group_concat(tmdb_id) FROM (SELECT tmdb_id FROM local_channels WHERE type = 'movie' "
            "AND tmdb_id IS NOT NULL GROUP BY tmdb_id HAVING COUNT(*) > 1)");
        QSet<qint64> ids;
        for (const QString& id : held.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids.insert(id.toLongLong());
        for (const QString& profileId : m_profiles) {
            for (const QJsonValue& favorite : m_world->backend().favorites().virtualFavorites(profileId))
                ids.remove(favorite.toObject().value(QStringLiteral("tmdb_id")).toInteger());
        }
        return ids;
    }
    bool favouriteOnBackend(qint64 tmdbId) const {
        for (const QString& profileId : m_profiles) {
            for (const QJsonValue& favorite : m_world->backend().favorites().virtualFavorites(profileId))
                if (favorite.toObject().value(QStringLiteral("tmdb_id")).toInteger() == tmdbId)
                    return true;
        }
        return false;
    }
    QObject* detailModel() const {
        QQuickItem* page = visible("channelDetailScreen");
        return page ? page->property("viewModel").value<QObject*>() : nullptr;
    }
    QObject* playController() const {
        QObject* model = detailModel();
        return model ? model->property("playController").value<QObject*>() : nullptr;
    }
    QObject* session() const {
        QQuickItem* page = visible("playerScreen");
        return page ? page->property("viewModel").value<QObject*>() : nullptr;
    }
    double shownSeconds() const {
        QObject* playing = session();
        return playing ? playing->property("shownPositionMs").toDouble() / 1000.0 : -1;
    }
    // Presses `key` until the focus is on the item named `name`.
    bool walkTo(Qt::Key key, const char* name, int steps = 6) {
        m_walk = focusedName();
        for (int step = 0; step < steps && focusedName() != QLatin1String(name); ++step) {
            const QString before = focusedName();
            QTest::keyClick(m_window, key);
            (void)QTest::qWaitFor([&] { return focusedName() != before; }, 500);
            m_walk += QStringLiteral(" > ") + focusedName();
        }
        return focusedName() == QLatin1String(name);
    }
    void waitForStack() {
        QQuickItem* stack = visible("pageStack");
        ASSERT_NE(stack, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->property("busy").toBool(); }, kRoadStepMs));
    }
    // A picture at 1280x800 and one at 1000x700, back at 1280x800 afterwards.
    void pictureAtBothSizes(const char* name) {
        InProcessApp::waitUntilSettled(m_window->contentItem());
        InProcessApp::screenshot(m_window, QStringLiteral("%1-1280").arg(QLatin1String(name)));
        m_window->resize(1000, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->width() == 1000; }, kRoadStepMs));
        InProcessApp::waitUntilSettled(m_window->contentItem());
        InProcessApp::screenshot(m_window, QStringLiteral("%1-1000").arg(QLatin1String(name)));
        m_window->resize(1280, 800);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->width() == 1280; }, kRoadStepMs));
        InProcessApp::waitUntilSettled(m_window->contentItem());
    }
};

TEST_F(BrowsingRoadTest, BrowseChooseAVersionPlayMarkWatchedAndFavouriteAFilmByKeyboard) {
    startAndOnboard(QStringLiteral("Road"), QStringLiteral("browsing-road"));
    if (HasFatalFailure())
        return;
    // The home can show before the boot sync has written the catalogue.
    QSet<qint64> wanted;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            wanted = heldFilmsNotFavourite();
            return !wanted.isEmpty();
        },
        kRoadSyncMs))
        << "the dev world holds no film twice that is not a favourite";

    // Movies, then the arrows along the rows to a film held in more than one
    // copy: Right to a row's end, Down into the next row, Left back to its
    // first card, Right again.
    openMoviesByKeys();
    if (HasFatalFailure())
        return;
    m_walk = focusedName();
    bool rewinding = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (onWantedFilm(wanted))
                return true;
            QQuickItem* before = m_window->activeFocusItem();
            QObject* card = focusedCard();
            if (rewinding && (!card || card->property("hasMoveLeft").toBool()))
                rewinding = false;
            const bool atRowEnd = !rewinding && (focusInside("catalogueSeeAllCard") ||
                                                 focusInside("contentRowSeeAllCard") || m_rowEnded);
            const Qt::Key key = rewinding ? Qt::Key_Left : atRowEnd ? Qt::Key_Down : Qt::Key_Right;
            QTest::keyClick(m_window, key);
            QTest::qWait(40);
            m_rowEnded = key == Qt::Key_Right && m_window->activeFocusItem() == before;
            rewinding = key == Qt::Key_Down || (rewinding && m_window->activeFocusItem() != before);
            m_walk += QStringLiteral(" > ") + focusedName();
            return onWantedFilm(wanted);
        },
        3 * kRoadStepMs))
        << m_walk.right(3000).toStdString() << " " << shot("browsing-road-no-film");
    QObject* card = focusedCard();
    const qint64 tmdbId = card->property("tmdbId").toLongLong();
    const QString cardTitle = card->property("title").toString();
    InProcessApp::screenshot(m_window, QStringLiteral("browsing-road-movies-1280"));

    // Enter: the film's page, its play button focused on the TV layout.
    QTest::keyClick(m_window, Qt::Key_Return);
    // A catalogue row opens "/channel/<id>", a feed row "/detail/<type>/<TMDB id>";
    // both show the film held in the catalogue.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return location().startsWith(QLatin1String("/channel/")) ||
                   location().startsWith(QLatin1String("/detail/movie/"));
        },
        kRoadStepMs))
        << location().toStdString() << " " << shot("browsing-road-no-detail");
    const QString pageLocation = location();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return detailModel() && !detailModel()->property("channelId").toString().isEmpty(); },
        kRoadStepMs))
        << shot("browsing-road-no-channel");
    const QString pageChannel = detailModel()->property("channelId").toString();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); }, kRoadStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("browsing-road-no-play-focus");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return playController() && playController()->property("qualityItems").toList().size() >= 2; },
        kRoadStepMs))
        << shot("browsing-road-no-versions");
    QQuickItem* page = visible("channelDetailScreen");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("settlingFocus").toBool(); }, kRoadStepMs));
    pictureAtBothSizes("browsing-road-detail");
    if (HasFatalFailure())
        return;
    // Back on the TV layout the page puts the keys on Play again, once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("settlingFocus").toBool(); }, kRoadStepMs));

    // Another "Version": Right to its box, Enter, the other entry, Enter.
    ASSERT_TRUE(walkTo(Qt::Key_Right, "detailVersionCombo")) << m_walk.toStdString();
    QQuickItem* combo = m_window->activeFocusItem();
    const QString firstCopy = playController()->property("activeChannelId").toString();
    const QVariant firstValue = playController()->property("selectedQualityValue");
    QTest::keyClick(m_window, Qt::Key_Return);
    QObject* menu = combo->property("popup").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kRoadStepMs))
        << shot("browsing-road-no-version-menu");
    InProcessApp::screenshot(m_window, QStringLiteral("browsing-road-version-menu-1280"));
    const bool last = combo->property("currentIndex").toInt() + 1 >= combo->property("count").toInt();
    QTest::keyClick(m_window, last ? Qt::Key_Up : Qt::Key_Down);
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return playController()->property("selectedQualityValue") != firstValue; }, kRoadStepMs))
        << shot("browsing-road-no-version-change");
    const QString chosenCopy = playController()->property("activeChannelId").toString();
    EXPECT_NE(chosenCopy, firstCopy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, kRoadStepMs));

    // Back to Play, Enter: the chosen copy plays and its position advances.
    ASSERT_TRUE(walkTo(Qt::Key_Left, "detailPlayButton")) << m_walk.toStdString();
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/player"); }, kRoadStepMs))
        << location().toStdString() << " " << shot("browsing-road-no-player");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QObject* current = session();
            QQuickItem* video = visible("playerVideo");
            return current && current->property("playing").toBool() && video &&
                   video->property("pictureShown").toBool();
        },
        kRoadPlaybackMs))
        << "nothing plays " << shot("browsing-road-not-playing");
    const double started = shownSeconds();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownSeconds() >= started + 2; }, kRoadStepMs))
        << "the position stays at " << shownSeconds() << " s";
    const QStringList registered = [&] {
        QStringList channels;
        for (const fakes::RecordedRequest& request :
             m_world->backend().requests(QStringLiteral("/streams/start")))
            channels << QJsonDocument::fromJson(request.body).object().value("channel_id").toString();
        return channels;
    }();
    ASSERT_FALSE(registered.isEmpty());
    EXPECT_EQ(registered.last(), chosenCopy) << "the player opened another copy than the chosen one";
    pictureAtBothSizes("browsing-road-player");
    if (HasFatalFailure())
        return;

    // Back: the film's page again. Shown controls take the first Back; a
    // Back is pressed again only while the player is still the top page
    // (one more while it slides away would leave the film's page too).
    int backs = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (location() == QLatin1String("/player") && backs < 3) {
                QTest::keyClick(m_window, Qt::Key_Escape);
                ++backs;
                (void)QTest::qWaitFor([&] { return location() != QLatin1String("/player"); }, 1000);
            }
            return visible("playerScreen") == nullptr;
        },
        kRoadStepMs))
        << location().toStdString() << " " << shot("browsing-road-player-stays");
    waitForStack();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(location(), pageLocation);

    // More: the further actions, "Mark as watched" first and focused.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("channelDetailScreen"); }, kRoadStepMs))
        << "after Back the keys are at " << focusChain().toStdString() << " "
        << shot("browsing-road-back-focus");
    ASSERT_TRUE(walkTo(Qt::Key_Right, "detailMore"))
        << m_walk.toStdString() << " from " << focusChain().toStdString() << " "
        << shot("browsing-road-no-more");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailMarkWatchedTile"); }, kRoadStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("browsing-road-no-sheet");
    pictureAtBothSizes("browsing-road-more");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(focusInside("detailMarkWatchedTile"))
        << "the resize took the focus to " << focusedName().toStdString();
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("snackBarText") == QLatin1String("Marked as watched"); },
                                kRoadStepMs))
        << "the message reads \"" << text("snackBarText").toStdString() << "\" "
        << shot("browsing-road-no-marked");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return m_world->backend()
                .history()
                .progress(m_profiles.first(), pageChannel)
                .value("manually_watched")
                .toBool();
        },
        kRoadStepMs))
        << "the backend holds no mark for " << pageChannel.toStdString();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return playController()->property("titleWatched").toBool(); }, kRoadStepMs))
        << "the tile's icon does not follow";

    // Back closes the sheet; Left to the heart, Enter: a favourite.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("detailMoreSheet") == nullptr; }, kRoadStepMs))
        << shot("browsing-road-sheet-stays");
    ASSERT_EQ(location(), pageLocation) << "Back left the page with the sheet";
    // The keys come back from the sheet on the page's action row, not always
    // on its More button: from Play the heart is to the right.
    if (!walkTo(Qt::Key_Left, "detailFavorite") && focusedName() == QLatin1String("detailPlayButton"))
        (void)walkTo(Qt::Key_Right, "detailFavorite");
    ASSERT_EQ(focusedName(), QStringLiteral("detailFavorite"))
        << m_walk.toStdString() << " from " << focusChain().toStdString() << " "
        << shot("browsing-road-no-heart");
    QQuickItem* heart = m_window->activeFocusItem();
    EXPECT_EQ(heart->property("label").toString(), QStringLiteral("Add to favorites"));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return favouriteOnBackend(tmdbId); }, kRoadStepMs))
        << "no favourite for TMDB id " << tmdbId << " on the backend";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return heart->property("label").toString() == QLatin1String("Remove from favorites"); },
        kRoadStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("browsing-road-favourite-1280"));

    // Back: the Movies tab; down its rows to "Favorite Movies", along to See All.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::homeShown(m_window) && location() != pageLocation; }, kRoadStepMs))
        << location().toStdString() << " " << shot("browsing-road-no-tab");
    waitForStack();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kRoadStepMs))
        << "Back left the focus at " << focusedName().toStdString() << " " << shot("browsing-road-tab-focus");
    m_walk = focusedName();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int key = Qt::Key_Right;
            if (!focusInside("catalogueItem_favorites")) {
                QQuickItem* row = visible("catalogueItem_favorites");
                key = row && focusedRowIndex() > row->property("index").toInt() ? Qt::Key_Up : Qt::Key_Down;
            }
            QTest::keyClick(m_window, Qt::Key(key));
            QTest::qWait(40);
            m_walk += QStringLiteral(" > ") + focusedName();
            return focusInside("contentRowSeeAllCard") && focusInside("catalogueItem_favorites");
        },
        kRoadStepMs))
        << m_walk.toStdString() << " " << shot("browsing-road-no-see-all");
    QTest::keyClick(m_window, Qt::Key_Return);

    // The favourites page lists the film; the arrows reach its card.
    QQuickItem* grid = InProcessApp::waitForItem(m_window, QStringLiteral("favoritesGrid"), kRoadStepMs);
    ASSERT_NE(grid, nullptr) << shot("browsing-road-no-page");
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("favoritesCard_0"); }, kRoadStepMs))
        << focusedName().toStdString() << " " << shot("browsing-road-no-card-focus");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Right, [&] { return onWantedFilm({tmdbId}); }, grid->property("count").toInt()))
        << cardTitle.toStdString() << " is not on the page; " << m_walk.toStdString() << " "
        << shot("browsing-road-film-not-listed");
    pictureAtBothSizes("browsing-road-favourites");
    if (HasFatalFailure())
        return;

    // The menu key on its card: the quick actions; the favourite tile removes it.
    ASSERT_TRUE(onWantedFilm({tmdbId})) << "the resize took the focus to " << focusedName().toStdString();
    QTest::keyClick(m_window, Qt::Key_Menu);
    QQuickItem* tile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            tile = visible("quickAction_favorite");
            return tile && tile->hasActiveFocus() &&
                   tile->property("text").toString() == QLatin1String("Remove from favorites");
        },
        kRoadStepMs))
        << focusedName().toStdString() << " " << shot("browsing-road-no-quick-actions");
    pictureAtBothSizes("browsing-road-quick-actions");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("quickAction_favorite"); }, kRoadStepMs))
        << "the resize took the focus to " << focusedName().toStdString();
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !favouriteOnBackend(tmdbId); }, kRoadStepMs))
        << "the favourite stays on the backend " << shot("browsing-road-not-removed");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* changed = visible("quickAction_favorite");
            return changed && changed->property("text").toString() == QLatin1String("Add to favorites");
        },
        kRoadStepMs))
        << shot("browsing-road-tile-unchanged");
    QTest::keyClick(m_window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible("quickActionsCard") == nullptr; }, kRoadStepMs))
        << shot("browsing-road-quick-actions-stay");
}

}  // namespace
}  // namespace tavix::e2e
