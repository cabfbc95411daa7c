#pragma once

// What the road programs share: the two dev worlds (a small one of many
// favourite films, and the one `make run` stands up, whose media folder each
// program names with TAVIX_E2E_MEDIA_DIR), and the fixture that starts the app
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
#include "support/in_process_app.h"
#include "support/screenshots.h"

namespace tavix::e2e {

constexpr int kRoadStepMs = 30'000;
constexpr int kRoadSyncMs = 180'000;
constexpr int kRoadPlaybackMs = 60'000;

inline fakes::DevEnvironmentOptions favoritesWorld() {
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
inline fakes::DevEnvironmentOptions makeRunWorld() {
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

}  // namespace tavix::e2e
