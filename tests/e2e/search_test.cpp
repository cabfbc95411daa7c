// Search end to end in a real window against the dev environment, by
// keyboard: from home the side menu's search opens the search page, "news"
// finds the device's and the backend's titles and the News stations, a
// station plays with its section's stations for zapping, a film opens its
// detail page, and the idle view then offers "news" as a recent search. The
// discovery wizard runs to a page of picks and opens one.

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/router/route_channels.h"
#include "core/widgets/channel_value.h"
#include "data/local/app_database.h"
#include "fakes/dev/dev_environment.h"
#include "fakes/dev/dev_search_news.h"
#include "support/in_process_app.h"

namespace tavix::e2e {
namespace {

constexpr int kSearchStepMs = 30'000;
constexpr int kSearchSyncMs = 180'000;

fakes::DevEnvironmentOptions searchWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 30;
    options.catalogue.liveChannels = 16;
    options.catalogue.series = 3;
    options.catalogue.categoriesPerKind = 2;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

QStringList idsOf(const QVariant& list) {
    QStringList ids;
    for (const QVariant& value : list.toList())
        ids.append(value.value<ChannelValue>().channel->id());
    return ids;
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(searchWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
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
            QTest::qWait(60);
            m_walk += QStringLiteral(" > ") + focusedName();
        }
        return QTest::qWaitFor(done, 2000);
    }
    std::string shot(const char* name) {
        return InProcessApp::screenshot(m_window, QString::fromLatin1(name)).toStdString();
    }
    QObject* appRoot() {
        QQuickItem* root = InProcessApp::appRootItem(m_window->contentItem());
        return root ? root->property("appRoot").value<QObject*>() : nullptr;
    }
    QString location() {
        QObject* root = appRoot();
        QObject* router = root ? root->property("router").value<QObject*>() : nullptr;
        return router ? router->property("location").toString() : QString();
    }
    QVariantMap topArguments() {
        QObject* root = appRoot();
        QObject* router = root ? root->property("router").value<QObject*>() : nullptr;
        const QVariantList pages = router ? router->property("pages").toList() : QVariantList();
        return pages.isEmpty() ? QVariantMap() : pages.last().toMap().value("arguments").toMap();
    }
    // Back until the search page is on top again.
    bool backToSearch() {
        return QTest::qWaitFor(
            [&] {
                if (location() == QLatin1String("/search"))
                    return true;
                QTest::keyClick(m_window, Qt::Key_Escape);
                return false;
            },
            kSearchStepMs);
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QString m_walk;
};

TEST_F(SearchTest, NewsByKeyboardThenALiveResultAFilmAndTheRecentSearch) {
    m_engine = m_app->start();
    ASSERT_NE(m_engine, nullptr);
    m_window = InProcessApp::windowOf(*m_engine);
    ASSERT_NE(m_window, nullptr);
    m_window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    ASSERT_TRUE(
        InProcessApp::onboard(m_window,
                              {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Searcher"),
                               m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                              QStringLiteral("search"), kSearchStepMs, kSearchSyncMs));
    const QString catalogue = QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return InProcessApp::firstDatabaseValue(
                       catalogue, "SELECT COUNT(*) FROM local_channels WHERE cleaned_name LIKE '%News%'")
                       .toInt() >= 5;
        },
        kSearchSyncMs))
        << "the boot sync wrote no News rows";

    // The side menu's search, by keyboard.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::keyClick(m_window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName().startsWith("main_shell_nav_"); }, 1000);
        },
        kSearchStepMs))
        << focusedName().toStdString() << " " << shot("search-no-menu");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName() == QLatin1String("main_shell_nav_5"); }, 8))
        << m_walk.toStdString() << " " << shot("search-no-search-item");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/search"); }, kSearchStepMs))
        << location().toStdString() << " " << shot("search-not-opened");
    QQuickItem* screen = InProcessApp::requireItem(m_window, "searchScreen", "search");
    ASSERT_NE(screen, nullptr);
    InProcessApp::waitUntilSettled(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("searchField"); }, kSearchStepMs))
        << "the field takes the focus, not " << focusedName().toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("search-idle"));

    for (const char letter : {'n', 'e', 'w', 's'})
        QTest::keyClick(m_window, letter);
    QObject* model = screen->property("viewModel").value<QObject*>();
    ASSERT_NE(model, nullptr);
    // Both sides answered: a film only the backend knows, one only the device
    // holds, and the stations.
    const QString serverOnly = QStringLiteral("tmdb:%1").arg(fakes::kDevServerNewsFilmBase);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList movies = idsOf(model->property("movies"));
            return movies.contains(serverOnly) && movies.size() >= 3 &&
                   !idsOf(model->property("live")).isEmpty();
        },
        kSearchStepMs))
        << idsOf(model->property("movies")).join(", ").toStdString() << " " << shot("search-no-results");
    const QStringList movies = idsOf(model->property("movies"));
    EXPECT_TRUE(
        std::any_of(movies.begin(), movies.end(), [](const QString& id) { return !id.startsWith("tmdb:"); }))
        << "a film only the device holds: " << movies.join(", ").toStdString();
    ASSERT_NE(InProcessApp::requireItem(m_window, "searchSection_live_card_0", "search"), nullptr);
    InProcessApp::screenshot(m_window, QStringLiteral("search-news-results"));

    // A station: it plays, with the Live section's stations to zap through.
    const QStringList live = idsOf(model->property("live"));
    ASSERT_TRUE(pressUntil(
        Qt::Key_Tab, [&] { return focusInside("searchSection_live"); }, 40))
        << m_walk.toStdString() << " " << shot("search-no-live-focus");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A station held in several qualities asks which one first.
            if (QQuickItem* row = findVisible(m_window->contentItem(), QStringLiteral("qualityRow0")))
                InProcessApp::click(m_window, row);
            return findVisible(m_window->contentItem(), QStringLiteral("playerScreen")) != nullptr;
        },
        kSearchStepMs))
        << shot("search-live-not-playing");
    const QVariantMap launch = topArguments();
    EXPECT_TRUE(launch.value("isLive").toBool());
    QStringList zapping;
    for (const Channel& channel : launch.value("liveChannels").value<RouteChannels>().channels)
        zapping.append(channel.id());
    EXPECT_EQ(zapping.size(), live.size()) << zapping.join(", ").toStdString();
    InProcessApp::screenshot(m_window, QStringLiteral("search-live-player"));
    ASSERT_TRUE(backToSearch()) << location().toStdString() << " " << shot("search-no-way-back");

    // A film: its detail page.
    screen = InProcessApp::requireItem(m_window, "searchScreen", "search");
    ASSERT_NE(screen, nullptr);
    InProcessApp::waitUntilSettled(screen);
    QQuickItem* film = InProcessApp::requireItem(m_window, "searchSection_movies_card_0", "search");
    ASSERT_NE(film, nullptr);
    film->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return location().startsWith(QLatin1String("/detail/")) ||
                   location().startsWith(QLatin1String("/channel/"));
        },
        kSearchStepMs))
        << location().toStdString() << " " << shot("search-no-detail");
    ASSERT_NE(InProcessApp::requireItem(m_window, "channelDetailScreen", "search"), nullptr);
    InProcessApp::screenshot(m_window, QStringLiteral("search-film-detail"));
    ASSERT_TRUE(backToSearch()) << shot("search-no-way-back-from-detail");

    // Emptying the field returns to the idle view, where "news" is recent.
    screen = InProcessApp::requireItem(m_window, "searchScreen", "search");
    QQuickItem* field = InProcessApp::requireItem(m_window, "searchField", "search");
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QQuickItem* recent = InProcessApp::requireItem(m_window, "searchRecent_0", "search");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->property("query").toString(), "news");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("view").toString() == "idle"; }, kSearchStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("search-idle-recent"));

    // The discovery wizard to a page of picks, and one of them.
    QQuickItem* card = InProcessApp::requireItem(m_window, "searchDiscoverCard", "search");
    ASSERT_NE(card, nullptr);
    card->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_Return);
    for (int step = 0; step < 3; ++step) {
        QQuickItem* next = InProcessApp::requireItem(m_window, "discoverNext", "search");
        ASSERT_NE(next, nullptr);
        next->forceActiveFocus();
        QTest::keyClick(m_window, Qt::Key_Return);
    }
    QQuickItem* pick = InProcessApp::requireItem(m_window, "discoverPick_0", "search", kSearchStepMs);
    ASSERT_NE(pick, nullptr) << shot("search-no-picks");
    InProcessApp::screenshot(m_window, QStringLiteral("search-discover-picks"));
    pick->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/detail/")); }, kSearchStepMs))
        << location().toStdString() << " " << shot("search-pick-no-detail");
}

}  // namespace
}  // namespace tavix::e2e
