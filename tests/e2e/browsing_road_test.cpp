// The browsing road end to end in a real window against the dev environment,
// by keyboard: a newcomer signs in and onboards; after the boot sync the
// Movies tab's arrows reach a film, Enter opens its page, another "Version" is
// chosen and played, Back, the further actions mark it watched, the heart
// makes it a favourite, Back, the tab's "Favorite Movies" row's See All opens
// the favourites page listing it, and the menu key on its card opens the
// quick-actions sheet whose favourite tile removes it. Pictured at 1280x800
// (TV) and 1000x700. A program of its own: one app per process.

#include "support/road_test_base.h"

namespace tavix::e2e {
namespace {

class BrowsingRoadTest : public RoadTest {
protected:
    void SetUp() override {
        startWorld(makeRunWorld());
        if (!HasFatalFailure()) {
            ASSERT_TRUE(m_world->media().isEncoded()) << m_world->media().problem().toStdString();
        }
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
    InProcessApp::tapKey(m_window, Qt::Key_Return);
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

    // More, and Back at once: the keys come back to More, and the arrows go
    // on along the action row from there.
    ASSERT_TRUE(walkTo(Qt::Key_Right, "detailMore")) << m_walk.toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailMarkWatchedTile"); }, kRoadStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("browsing-road-no-sheet");
    QTest::keyClick(m_window, Qt::Key_Escape);
    EXPECT_EQ(focusedName(), QStringLiteral("detailMore"))
        << "Back left the keys at " << focusChain().toStdString();
    QTest::keyClick(m_window, Qt::Key_Left);
    EXPECT_EQ(focusedName(), QStringLiteral("detailVersionCombo"))
        << "Left from More went to " << focusChain().toStdString() << " " << shot("browsing-road-more-left");
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("detailMoreSheet") == nullptr; }, kRoadStepMs));

    // Another "Version": Right to its box, Enter, the other entry, Enter.
    ASSERT_TRUE(walkTo(Qt::Key_Right, "detailVersionCombo")) << m_walk.toStdString();
    QQuickItem* combo = m_window->activeFocusItem();
    const QString firstCopy = playController()->property("activeChannelId").toString();
    const QVariant firstValue = playController()->property("selectedQualityValue");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    QObject* menu = combo->property("popup").value<QObject*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, kRoadStepMs))
        << shot("browsing-road-no-version-menu");
    InProcessApp::screenshot(m_window, QStringLiteral("browsing-road-version-menu-1280"));
    const bool last = combo->property("currentIndex").toInt() + 1 >= combo->property("count").toInt();
    QTest::keyClick(m_window, last ? Qt::Key_Up : Qt::Key_Down);
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return playController()->property("selectedQualityValue") != firstValue; }, kRoadStepMs))
        << shot("browsing-road-no-version-change");
    const QString chosenCopy = playController()->property("activeChannelId").toString();
    EXPECT_NE(chosenCopy, firstCopy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, kRoadStepMs));
    EXPECT_EQ(focusedName(), QStringLiteral("detailVersionCombo"))
        << "the closed menu left the keys at " << focusChain().toStdString();

    // Back to Play, Enter: the chosen copy plays and its position advances.
    ASSERT_TRUE(walkTo(Qt::Key_Left, "detailPlayButton")) << m_walk.toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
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
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailMarkWatchedTile"); }, kRoadStepMs))
        << "focus at " << focusedName().toStdString() << " " << shot("browsing-road-no-sheet");
    pictureAtBothSizes("browsing-road-more");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(focusInside("detailMarkWatchedTile"))
        << "the resize took the focus to " << focusedName().toStdString();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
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

    // Back closes the sheet and gives the keys back to More; Left past the
    // "Version" box to the heart, Enter: a favourite.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("detailMoreSheet") == nullptr; }, kRoadStepMs))
        << shot("browsing-road-sheet-stays");
    ASSERT_EQ(location(), pageLocation) << "Back left the page with the sheet";
    EXPECT_EQ(focusedName(), QStringLiteral("detailMore"))
        << "the keys are at " << focusChain().toStdString();
    EXPECT_TRUE(walkTo(Qt::Key_Left, "detailFavorite", 2));
    ASSERT_EQ(focusedName(), QStringLiteral("detailFavorite"))
        << m_walk.toStdString() << " from " << focusChain().toStdString() << " "
        << shot("browsing-road-no-heart");
    QQuickItem* heart = m_window->activeFocusItem();
    EXPECT_EQ(heart->property("label").toString(), QStringLiteral("Add to favorites"));
    InProcessApp::tapKey(m_window, Qt::Key_Return);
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
    // On the card it was opened from, although playing it and marking it
    // rebuilt the tab's rows meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return onWantedFilm({tmdbId}); }, kRoadStepMs))
        << "Back left the focus at " << focusChain().toStdString() << " " << shot("browsing-road-card-focus");
    m_walk = focusedName();
    // A Down that moves nothing has reached the list's end (its manage
    // button): the row lies above.
    bool upwards = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int key = Qt::Key_Right;
            if (!focusInside("catalogueItem_favorites")) {
                QQuickItem* row = visible("catalogueItem_favorites");
                key = upwards || (row && focusedRowIndex() > row->property("index").toInt()) ? Qt::Key_Up
                                                                                             : Qt::Key_Down;
            }
            QQuickItem* before = m_window->activeFocusItem();
            QTest::keyClick(m_window, Qt::Key(key));
            if (key == Qt::Key_Down && m_window->activeFocusItem() == before)
                upwards = true;
            QTest::qWait(40);
            m_walk += QStringLiteral(" > ") + focusedName();
            return focusInside("contentRowSeeAllCard") && focusInside("catalogueItem_favorites");
        },
        kRoadStepMs))
        << m_walk.toStdString() << " " << shot("browsing-road-no-see-all");
    InProcessApp::tapKey(m_window, Qt::Key_Return);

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
    InProcessApp::tapKey(m_window, Qt::Key_Return);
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
