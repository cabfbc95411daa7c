#pragma once

// What the road programs share: the two dev worlds (a small one of many
// favourite films, and the one `make run` stands up, with each program's own
// media folder), and the fixture that starts the app
// in it, onboards and walks by keys.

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
#include "support/media_folder.h"
#include "support/app_test_base.h"
#include "support/in_process_app.h"
#include "support/screenshots.h"
#include "support/sized_world.h"

namespace tavix::e2e {

constexpr int kRoadStepMs = AppTest::kStepMs;
constexpr int kRoadSyncMs = AppTest::kSyncMs;
constexpr int kRoadPlaybackMs = AppTest::kPlaybackMs;

inline fakes::DevEnvironmentOptions favoritesWorld() {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 40, .live = 10, .series = 3, .categories = 2, .seasons = 1, .episodes = 2});
    options.extraFavoriteFilms = 20;
    return options;
}

// The dev world as `make run` stands it up: the server's default catalogue,
// a hidden film category, the demo profile's favourite films beyond what a
// row shows, and streams of the encoded film.
inline fakes::DevEnvironmentOptions makeRunWorld() {
    fakes::DevEnvironmentOptions options;
    options.hideFilmCategory = true;
    options.extraFavoriteFilms = 20;
    options.media = {.folder = mediaFolder(), .useFfmpeg = true};
    return options;
}

class RoadTest : public AppTest {
protected:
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
    // Starts the app at 1280x800 and walks the newcomer's way in; the demo
    // account's profiles afterwards.
    void startAndOnboard(const QString& profileName, const QString& prefix) {
        ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
        ASSERT_NO_FATAL_FAILURE(onboard(profileName, prefix));
        const auto account = m_world->backend().accountOf(m_world->demoEmail());
        ASSERT_TRUE(account.has_value());
        for (const QJsonValue& profile : m_world->backend().profiles(*account))
            m_profiles << profile.toObject().value(QStringLiteral("id")).toString();
    }
    // From the shell: the side menu, Down to Movies, Enter, Right into its
    // rows; the pictures of a failed step are named after `shotPrefix`.
    void openMoviesByKeys(const QString& shotPrefix = QStringLiteral("road")) {
        ASSERT_NO_FATAL_FAILURE(openFromSideMenu(1, shotPrefix + QStringLiteral("-no-menu")));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return visible("catalogueItem_favorites") != nullptr; }, kRoadStepMs))
            << shot(shotPrefix + QStringLiteral("-no-favorites-row"));
        QTest::keyClick(m_window, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kRoadStepMs))
            << focusedName().toStdString() << " " << shot(shotPrefix + QStringLiteral("-no-rows-focus"));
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

    QStringList m_profiles;
    bool m_rowEnded = false;
};

}  // namespace tavix::e2e
