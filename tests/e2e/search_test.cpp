// Search end to end in a real window against the dev environment, by
// keyboard: from home the side menu's search opens the search page, "news"
// finds the device's and the backend's titles and the News stations, a
// station plays with its section's stations for zapping, a film opens its
// detail page, and the idle view then offers "news" as a recent search. The
// discovery wizard runs to a page of picks and opens one.

#include <QQuickItem>
#include <QTest>
#include <algorithm>

#include "core/router/route_channels.h"
#include "core/widgets/channel_value.h"
#include "fakes/dev/dev_search_news.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions searchWorld() {
    return sizedWorld({.films = 30, .live = 16, .series = 3, .categories = 2, .seasons = 1, .episodes = 2});
}

QStringList idsOf(const QVariant& list) {
    QStringList ids;
    for (const QVariant& value : list.toList())
        ids.append(value.value<ChannelValue>().channel->id());
    return ids;
}

class SearchTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("search");
        m_keyPauseMs = 60;
        startWorld(searchWorld());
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
            kStepMs);
    }
};

TEST_F(SearchTest, NewsByKeyboardThenALiveResultAFilmAndTheRecentSearch) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Searcher"), QStringLiteral("search")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return catalogueValue("SELECT COUNT(*) FROM local_channels WHERE cleaned_name LIKE '%News%'")
                       .toInt() >= 5;
        },
        kSyncMs))
        << "the boot sync wrote no News rows";

    // The side menu's search, by keyboard.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::keyClick(m_window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName().startsWith("main_shell_nav_"); }, 1000);
        },
        kStepMs))
        << focusedName().toStdString() << " " << shot("search-no-menu");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName() == QLatin1String("main_shell_nav_5"); }, 8))
        << m_walk.toStdString() << " " << shot("search-no-search-item");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/search"); }, kStepMs))
        << location().toStdString() << " " << shot("search-not-opened");
    QQuickItem* screen = need("searchScreen");
    ASSERT_NE(screen, nullptr);
    InProcessApp::waitUntilSettled(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("searchField"); }, kStepMs))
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
        kStepMs))
        << idsOf(model->property("movies")).join(", ").toStdString() << " " << shot("search-no-results");
    const QStringList movies = idsOf(model->property("movies"));
    EXPECT_TRUE(
        std::any_of(movies.begin(), movies.end(), [](const QString& id) { return !id.startsWith("tmdb:"); }))
        << "a film only the device holds: " << movies.join(", ").toStdString();
    ASSERT_NE(need("searchSection_live_card_0"), nullptr);
    InProcessApp::screenshot(m_window, QStringLiteral("search-news-results"));

    // A station: it plays, with the Live section's stations to zap through.
    const QStringList live = idsOf(model->property("live"));
    ASSERT_TRUE(pressUntil(
        Qt::Key_Tab, [&] { return focusInside("searchSection_live"); }, 40))
        << m_walk.toStdString() << " " << shot("search-no-live-focus");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(waitForPlayerTakingFirstQuality())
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
    screen = need("searchScreen");
    ASSERT_NE(screen, nullptr);
    InProcessApp::waitUntilSettled(screen);
    QQuickItem* film = need("searchSection_movies_card_0");
    ASSERT_NE(film, nullptr);
    film->forceActiveFocus();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return location().startsWith(QLatin1String("/detail/")) ||
                   location().startsWith(QLatin1String("/channel/"));
        },
        kStepMs))
        << location().toStdString() << " " << shot("search-no-detail");
    ASSERT_NE(need("channelDetailScreen"), nullptr);
    InProcessApp::screenshot(m_window, QStringLiteral("search-film-detail"));
    ASSERT_TRUE(backToSearch()) << shot("search-no-way-back-from-detail");

    // Emptying the field returns to the idle view, where "news" is recent.
    screen = need("searchScreen");
    QQuickItem* field = need("searchField");
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_window, Qt::Key_Backspace);
    QQuickItem* recent = need("searchRecent_0");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->property("query").toString(), "news");
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->property("view").toString() == "idle"; }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("search-idle-recent"));

    // The discovery wizard to a page of picks, and one of them.
    QQuickItem* card = need("searchDiscoverCard");
    ASSERT_NE(card, nullptr);
    card->forceActiveFocus();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    for (int step = 0; step < 3; ++step) {
        QQuickItem* next = need("discoverNext");
        ASSERT_NE(next, nullptr);
        next->forceActiveFocus();
        InProcessApp::tapKey(m_window, Qt::Key_Return);
    }
    QQuickItem* pick = need("discoverPick_0");
    ASSERT_NE(pick, nullptr) << shot("search-no-picks");
    InProcessApp::screenshot(m_window, QStringLiteral("search-discover-picks"));
    pick->forceActiveFocus();
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/detail/")); }, kStepMs))
        << location().toStdString() << " " << shot("search-pick-no-detail");
}

}  // namespace
}  // namespace tavix::e2e
