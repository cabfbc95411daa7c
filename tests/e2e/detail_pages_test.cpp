// Detail pages end to end in a real window against the dev environment: a
// newcomer signs in and onboards the panel, the boot sync fills the
// catalogue, then "/channel/:id" shows a film with the backend's texts, its
// pictures from the picture server and its copies in the catalogue, a series
// with the seasons and episodes of the panel, and "/detail/movie/:id" a
// title that no source holds, built from the backend's detail alone.

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include "fakes/backend/fake_sync_routes.h"
#include "fakes/dev/dev_title_details.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "support/app_test_base.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

fakes::DevEnvironmentOptions detailWorld() {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 30, .live = 10, .series = 3, .categories = 2, .seasons = 2, .episodes = 3});
    options.catalogue.qualityCopies = 3;
    return options;
}

class DetailPagesTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("detail-pages");
        m_keyPauseMs = 60;
        startWorld(detailWorld());
    }

    void onboardAndSync() {
        ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Details"), QStringLiteral("detail-pages")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return catalogueColumn(
                           "SELECT COUNT(*) FROM local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL")
                           .value(0)
                           .toInt() > 0;
            },
            kSyncMs))
            << "the boot sync wrote no matched films";
    }

    // The newest page (the top of the stack) once its push has ended.
    QQuickItem* topScreen(const char* name) {
        QQuickItem* found = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                found = visible(name);
                return found != nullptr;
            },
            kStepMs));
        if (found)
            InProcessApp::waitUntilSettled(found);
        return found;
    }

    // The newest page's item of that name whose text property satisfies `ok`.
    QQuickItem* textItem(const char* name, const std::function<bool(const QString&)>& ok) {
        QQuickItem* found = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                found = visible(name);
                return found && ok(found->property("text").toString());
            },
            kStepMs));
        return found && ok(found->property("text").toString()) ? found : nullptr;
    }

    void pagesByAddress();
    void walkByKeyboard();
};

// Pages pushed by address: a film held twice, a series, a title no source holds.
void DetailPagesTest::pagesByAddress() {
    // A film held twice (the panel's quality copies share a TMDB id).
    const QStringList film = catalogueColumn(
        "SELECT id || '|' || tmdb_id FROM local_channels WHERE type = 'movie' AND tmdb_id IN (SELECT tmdb_id "
        "FROM "
        "local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL GROUP BY tmdb_id HAVING COUNT(*) > 1) "
        "ORDER BY id LIMIT 1");
    ASSERT_EQ(film.size(), 1);
    const QString filmId = film.first().section(QLatin1Char('|'), 0, 0);
    const QString filmTmdb = film.first().section(QLatin1Char('|'), 1, 1);
    ASSERT_TRUE(push(QStringLiteral("/channel/") + filmId));
    QQuickItem* overview = textItem("detailOverview", [](const QString& text) {
        return text.startsWith(QLatin1String("The story of ")) &&
               text.endsWith(QLatin1String(", told in English."));
    });
    ASSERT_NE(overview, nullptr) << shot("detail-pages-film");
    // The backend's logo stands in for the title text once it has loaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::readyImages(m_window->contentItem(), QStringLiteral("detailLogo")) == 1; },
        kStepMs));
    EXPECT_NE(textItem("detailFacts", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    EXPECT_NE(textItem("detailRating", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    EXPECT_NE(need("detailGenres"), nullptr);
    EXPECT_NE(need("detailVersionCombo"), nullptr) << "the film's other copies";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pictureRequests(QStringLiteral("backdrop-movie-") + filmTmdb) == 1; }, kStepMs))
        << "the backdrop comes from the picture server";
    EXPECT_NE(need("detailCastMember_0"), nullptr) << "the cast row";
    InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-film"));

    // A series: its seasons and episodes come from the panel.
    const QStringList series =
        catalogueColumn("SELECT id FROM local_channels WHERE type = 'series' ORDER BY id LIMIT 1");
    ASSERT_EQ(series.size(), 1);
    ASSERT_TRUE(push(QStringLiteral("/channel/") + series.first()));
    QQuickItem* seasonPicker = need("episodePanelSeasonPicker");
    ASSERT_NE(seasonPicker, nullptr) << shot("detail-pages-series");
    EXPECT_TRUE(QTest::qWaitFor([&] { return seasonPicker->property("seasonNumbers").toList().size() >= 2; },
                                kStepMs))
        << "the panel's seasons";
    EXPECT_NE(need("episodeRow_2"), nullptr) << "three episodes in the first season";
    InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-series"));

    // A title that no source holds: the page is made from its detail alone.
    ASSERT_TRUE(push(QStringLiteral("/detail/movie/") + QString::number(fakes::kDevUnheldFilmBase)));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/detail/movie/")); }, kStepMs));
    EXPECT_NE(textItem("detailOverview",
                       [](const QString& text) {
                           return text.startsWith(QLatin1String("The story of Far Horizon 1"));
                       }),
              nullptr);
}

// By keyboard only: Movies tab, a film, its page (texts, actions, the
// logo and backdrop loaded), in the TV and the narrower layout; then a cast
// member's page and one of their titles.
void DetailPagesTest::walkByKeyboard() {
    // The sync's TMDB check can still move films to other TMDB ids: a page
    // opened before it ends would ask for a detail under the old one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return catalogueColumn(
                       "SELECT COUNT(*) FROM local_channels WHERE type = 'movie' AND tmdb_id > 0 AND "
                       "tmdb_validated_at IS NULL")
                       .value(0) == QLatin1String("0");
        },
        kSyncMs));

    ASSERT_NO_FATAL_FAILURE(openFromSideMenu(1, "detail-keys-no-menu"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("catalogueCategoryRow") != nullptr; }, kStepMs))
        << shot("detail-keys-no-rows");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kStepMs))
        << focusedName().toStdString() << " " << shot("detail-keys-no-card");
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusedName() == QLatin1String("categoryRowCard"); }, 12))
        << m_walk.toStdString() << " " << shot("detail-keys-no-category-card");
    // A film the backend knows (some of the panel's films match no TMDB
    // title): Right along the row to the first one with a TMDB id.
    // The TMDB ids the dev backend has a detail for (as the dev world seeds them).
    QSet<QString> knownIds;
    for (const QJsonValue& value : m_world->panel().vodStreams()) {
        const QJsonObject row = value.toObject();
        const QJsonValue own = row.value(QLatin1String("tmdb_id"));
        knownIds.insert(QString::number(
            own.isDouble() ? own.toInteger()
                           : fakes::FakeSyncRoutes::kResolvedTmdbBase +
                                 row.value(QLatin1String("stream_id")).toVariant().toLongLong()));
    }
    const auto focusedFilmMatched = [&] {
        QQuickItem* card = m_window->activeFocusItem();
        QObject* cardModel = card ? card->property("model").value<QObject*>() : nullptr;
        const QString id = cardModel ? cardModel->property("channelId").toString() : QString();
        const QByteArray sql = "SELECT tmdb_id FROM local_channels WHERE tmdb_id > 0 AND id = '" +
                               QString(id).remove(QLatin1Char('\'')).toUtf8() + "'";
        return !id.isEmpty() && knownIds.contains(catalogueColumn(sql.constData()).value(0));
    };
    ASSERT_TRUE(pressUntil(Qt::Key_Right, focusedFilmMatched, 12))
        << m_walk.toStdString() << " " << shot("detail-keys-no-matched-film");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/channel/")); }, kStepMs))
        << location().toStdString() << " at " << focusedName().toStdString() << " "
        << shot("detail-keys-no-detail");
    QQuickItem* page = topScreen("channelDetailScreen");
    ASSERT_NE(page, nullptr) << shot("detail-keys-no-page");

    // The TV layout: the header in the hero, the focus on the first action.
    EXPECT_NE(textItem("detailFacts", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    EXPECT_NE(
        textItem("detailOverview", [](const QString& text) { return text.startsWith("The story of "); }),
        nullptr);
    EXPECT_NE(need("detailActionRow"), nullptr);
    EXPECT_NE(need("detailHintRow"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); }, kStepMs))
        << "TV focus starts on the play button, not at " << focusedName().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return InProcessApp::readyImages(page, QStringLiteral("detailBackdrop")) == 1 &&
                   InProcessApp::readyImages(page, QStringLiteral("detailLogo")) == 1;
        },
        kStepMs))
        << shot("detail-keys-no-pictures");
    // The logo fades in once loaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* logo = findVisible(page, QStringLiteral("detailLogo"));
            return logo && logo->opacity() == 1.0;
        },
        kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-page-film-1280"));

    // Narrower: the hero is half the window, the header below it.
    m_window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("detailOverviewPhone") != nullptr; }, kStepMs))
        << shot("detail-keys-no-narrow-layout");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::readyImages(page, QStringLiteral("detailBackdrop")) == 1; }, kStepMs));
    InProcessApp::waitUntilSettled(page);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-page-film-1000"));
    m_window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("detailHintRow") != nullptr; }, kStepMs));

    // Down through the page to the cast, then the actor page.
    need("detailFavorite")->forceActiveFocus();
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusInside("detailCast"); }, 12))
        << m_walk.toStdString() << " " << shot("detail-keys-no-cast");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/actor/")); }, kStepMs))
        << location().toStdString() << " " << shot("detail-keys-no-actor");
    QQuickItem* actor = topScreen("actorProfileScreen");
    ASSERT_NE(actor, nullptr);
    EXPECT_NE(textItem("actorName", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    // The person's films or series that the catalogue holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visible("actorMoviesCard_0") || visible("actorSeriesCard_0"); },
                                kStepMs))
        << shot("detail-keys-no-filmography");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::readyImages(actor, QStringLiteral("actorPortrait")) == 1; }, kStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("actor-page-1280"));

    ASSERT_TRUE(pressUntil(
        Qt::Key_Tab, [&] { return focusInside("actorMovies") || focusInside("actorSeries"); }, 12))
        << m_walk.toStdString() << " " << shot("detail-keys-no-actor-film");
    InProcessApp::tapKey(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/channel/")); }, kStepMs))
        << location().toStdString() << " " << shot("detail-keys-no-second-detail");
    EXPECT_NE(textItem("detailFacts", [](const QString& text) { return !text.isEmpty(); }), nullptr)
        << shot("detail-keys-second-detail");
}

// One app run for both walks: a second app in the same process would meet
// the first one's requests still on their way.
TEST_F(DetailPagesTest, PagesByAddressThenTheRoadByKeyboard) {
    ASSERT_NO_FATAL_FAILURE(openWindow(QSize(1280, 800)));
    ASSERT_NO_FATAL_FAILURE(onboardAndSync());
    pagesByAddress();
    if (HasFatalFailure())
        return;
    // Back to the home, under the three pages.
    for (int page = 0; page < 3; ++page)
        ASSERT_TRUE(QMetaObject::invokeMethod(router(), "pop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/home"); }, kStepMs))
        << location().toStdString();
    walkByKeyboard();
}

}  // namespace
}  // namespace tavix::e2e
