// Detail pages end to end in a real window against the dev environment: a
// newcomer signs in and onboards the panel, the boot sync fills the
// catalogue, then "/channel/:id" shows a film with the backend's texts, its
// pictures from the picture server and its copies in the catalogue, a series
// with the seasons and episodes of the panel, and "/detail/movie/:id" a
// title that no source holds, built from the backend's detail alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QSet>
#include <QTest>
#include <memory>

#include <sqlite3.h>

#include "data/local/app_database.h"
#include "fakes/backend/fake_sync_routes.h"
#include "fakes/dev/dev_environment.h"
#include "fakes/dev/dev_picture_server.h"
#include "fakes/dev/dev_title_details.h"
#include "fakes/xtream/fake_xtream_panel.h"
#include "support/in_process_app.h"
#include "support/screenshots.h"

namespace tavix::e2e {
namespace {

constexpr int kDetailStepMs = 30'000;
constexpr int kDetailSyncMs = 180'000;

fakes::DevEnvironmentOptions detailWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 30;
    options.catalogue.liveChannels = 10;
    options.catalogue.series = 3;
    options.catalogue.categoriesPerKind = 2;
    options.catalogue.seasonsPerSeries = 2;
    options.catalogue.episodesPerSeason = 3;
    options.catalogue.qualityCopies = 3;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

QStringList detailColumn(const QString& file, const char* sql) {
    QStringList values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

class DetailPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(detailWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    QQuickItem* need(const char* name, int timeoutMs = kDetailStepMs) {
        return InProcessApp::requireItem(m_window, QString::fromLatin1(name), QStringLiteral("detail-pages"),
                                         timeoutMs);
    }

    void onboard() {
        ASSERT_TRUE(
            InProcessApp::onboard(m_window,
                                  {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Details"),
                                   m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                                  QStringLiteral("detail-pages"), kDetailStepMs, kDetailSyncMs));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return detailColumn(
                           catalogueFile(),
                           "SELECT COUNT(*) FROM local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL")
                           .value(0)
                           .toInt() > 0;
            },
            kDetailSyncMs))
            << "the boot sync wrote no matched films";
    }

    QString catalogueFile() const {
        return QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    }

    QObject* router() { return InProcessApp::router(m_window); }
    QString location() { return InProcessApp::location(m_window); }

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
    // Presses `key` until `done` holds, at most `times` times; the focus after
    // each press is kept in m_walk for the failure message.
    bool pressUntil(int key, const std::function<bool()>& done, int times) {
        m_walk = focusedName();
        for (int step = 0; step < times && !done(); ++step) {
            QTest::keyClick(m_window, Qt::Key(key));
            QTest::qWait(60);
            m_walk += QStringLiteral(" > ") + focusedName();
        }
        return QTest::qWaitFor(done, 2000);
    }
    // The newest page (the top of the stack) once its push has ended.
    QQuickItem* topScreen(const char* name) {
        QQuickItem* found = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                found = findVisible(m_window->contentItem(), QString::fromLatin1(name));
                return found != nullptr;
            },
            kDetailStepMs));
        if (found)
            InProcessApp::waitUntilSettled(found);
        return found;
    }

    void push(const QString& address) {
        auto* router = this->router();
        ASSERT_NE(router, nullptr);
        ASSERT_TRUE(
            QMetaObject::invokeMethod(router, "push", Q_ARG(QString, address), Q_ARG(QVariant, QVariant())));
    }

    // The newest page's item of that name whose text property satisfies `ok`.
    QQuickItem* textItem(const char* name, const std::function<bool(const QString&)>& ok) {
        QQuickItem* found = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                found = findVisible(m_window->contentItem(), QString::fromLatin1(name));
                return found && ok(found->property("text").toString());
            },
            kDetailStepMs));
        return found && ok(found->property("text").toString()) ? found : nullptr;
    }

    int pictureRequests(const QString& prefix) {
        QSet<QString> paths;
        for (const fakes::RecordedRequest& request : m_world->pictures().server().requests()) {
            if (request.path.startsWith(QStringLiteral("/pictures/") + prefix))
                paths.insert(request.path);
        }
        return int(paths.size());
    }

    void pagesByAddress();
    void walkByKeyboard();

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QString m_walk;
};

// Pages pushed by address: a film held twice, a series, a title no source holds.
void DetailPagesTest::pagesByAddress() {
    // A film held twice (the panel's quality copies share a TMDB id).
    const QStringList film = detailColumn(
        catalogueFile(),
        "SELECT id || '|' || tmdb_id FROM local_channels WHERE type = 'movie' AND tmdb_id IN (SELECT tmdb_id "
        "FROM "
        "local_channels WHERE type = 'movie' AND tmdb_id IS NOT NULL GROUP BY tmdb_id HAVING COUNT(*) > 1) "
        "ORDER BY id LIMIT 1");
    ASSERT_EQ(film.size(), 1);
    const QString filmId = film.first().section(QLatin1Char('|'), 0, 0);
    const QString filmTmdb = film.first().section(QLatin1Char('|'), 1, 1);
    push(QStringLiteral("/channel/") + filmId);
    QQuickItem* overview = textItem("detailOverview", [](const QString& text) {
        return text.startsWith(QLatin1String("The story of ")) &&
               text.endsWith(QLatin1String(", told in English."));
    });
    ASSERT_NE(overview, nullptr)
        << InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-film")).toStdString();
    // The backend's logo stands in for the title text once it has loaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::readyImages(m_window->contentItem(), QStringLiteral("detailLogo")) == 1; },
        kDetailStepMs));
    EXPECT_NE(textItem("detailFacts", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    EXPECT_NE(textItem("detailRating", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    EXPECT_NE(need("detailGenres"), nullptr);
    EXPECT_NE(need("detailVersionCombo"), nullptr) << "the film's other copies";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pictureRequests(QStringLiteral("backdrop-movie-") + filmTmdb) == 1; }, kDetailStepMs))
        << "the backdrop comes from the picture server";
    EXPECT_NE(need("detailCastMember_0"), nullptr) << "the cast row";
    InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-film"));

    // A series: its seasons and episodes come from the panel.
    const QStringList series = detailColumn(
        catalogueFile(), "SELECT id FROM local_channels WHERE type = 'series' ORDER BY id LIMIT 1");
    ASSERT_EQ(series.size(), 1);
    push(QStringLiteral("/channel/") + series.first());
    QQuickItem* seasonPicker = need("episodePanelSeasonPicker");
    ASSERT_NE(seasonPicker, nullptr)
        << InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-series")).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return seasonPicker->property("seasonNumbers").toList().size() >= 2; },
                                kDetailStepMs))
        << "the panel's seasons";
    EXPECT_NE(need("episodeRow_2"), nullptr) << "three episodes in the first season";
    InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-series"));

    // A title that no source holds: the page is made from its detail alone.
    push(QStringLiteral("/detail/movie/") + QString::number(fakes::kDevUnheldFilmBase));
    EXPECT_TRUE(QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/detail/movie/")); },
                                kDetailStepMs));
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
            return detailColumn(
                       catalogueFile(),
                       "SELECT COUNT(*) FROM local_channels WHERE type = 'movie' AND tmdb_id > 0 AND "
                       "tmdb_validated_at IS NULL")
                       .value(0) == QLatin1String("0");
        },
        kDetailSyncMs));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::keyClick(m_window, Qt::Key_Left);
            return QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_0"); }, 1000);
        },
        kDetailStepMs))
        << focusedName().toStdString() << " " << shot("detail-keys-no-menu");
    QTest::keyClick(m_window, Qt::Key_Down);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("main_shell_nav_1"); }, kDetailStepMs));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return findVisible(m_window->contentItem(), QStringLiteral("catalogueCategoryRow")) != nullptr;
        },
        kDetailStepMs))
        << shot("detail-keys-no-rows");
    QTest::keyClick(m_window, Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusInside("catalogueList"); }, kDetailStepMs))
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
        return !id.isEmpty() && knownIds.contains(detailColumn(catalogueFile(), sql.constData()).value(0));
    };
    ASSERT_TRUE(pressUntil(Qt::Key_Right, focusedFilmMatched, 12))
        << m_walk.toStdString() << " " << shot("detail-keys-no-matched-film");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/channel/")); }, kDetailStepMs))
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
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return focusedName() == QLatin1String("detailPlayButton"); }, kDetailStepMs))
        << "TV focus starts on the play button, not at " << focusedName().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return InProcessApp::readyImages(page, QStringLiteral("detailBackdrop")) == 1 &&
                   InProcessApp::readyImages(page, QStringLiteral("detailLogo")) == 1;
        },
        kDetailStepMs))
        << shot("detail-keys-no-pictures");
    // The logo fades in once loaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QQuickItem* logo = findVisible(page, QStringLiteral("detailLogo"));
            return logo && logo->opacity() == 1.0;
        },
        kDetailStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("detail-page-film-1280"));

    // Narrower: the hero is half the window, the header below it.
    m_window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return findVisible(m_window->contentItem(), QStringLiteral("detailOverviewPhone")) != nullptr;
        },
        kDetailStepMs))
        << shot("detail-keys-no-narrow-layout");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::readyImages(page, QStringLiteral("detailBackdrop")) == 1; },
        kDetailStepMs));
    InProcessApp::waitUntilSettled(page);
    InProcessApp::screenshot(m_window, QStringLiteral("detail-page-film-1000"));
    m_window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return findVisible(m_window->contentItem(), QStringLiteral("detailHintRow")) != nullptr; },
        kDetailStepMs));

    // Down through the page to the cast, then the actor page.
    need("detailFavorite")->forceActiveFocus();
    ASSERT_TRUE(pressUntil(
        Qt::Key_Down, [&] { return focusInside("detailCast"); }, 12))
        << m_walk.toStdString() << " " << shot("detail-keys-no-cast");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/actor/")); }, kDetailStepMs))
        << location().toStdString() << " " << shot("detail-keys-no-actor");
    QQuickItem* actor = topScreen("actorProfileScreen");
    ASSERT_NE(actor, nullptr);
    EXPECT_NE(textItem("actorName", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    // The person's films or series that the catalogue holds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return findVisible(m_window->contentItem(), QStringLiteral("actorMoviesCard_0")) ||
                   findVisible(m_window->contentItem(), QStringLiteral("actorSeriesCard_0"));
        },
        kDetailStepMs))
        << shot("detail-keys-no-filmography");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::readyImages(actor, QStringLiteral("actorPortrait")) == 1; },
        kDetailStepMs));
    InProcessApp::screenshot(m_window, QStringLiteral("actor-page-1280"));

    ASSERT_TRUE(pressUntil(
        Qt::Key_Tab, [&] { return focusInside("actorMovies") || focusInside("actorSeries"); }, 12))
        << m_walk.toStdString() << " " << shot("detail-keys-no-actor-film");
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return location().startsWith(QLatin1String("/channel/")); }, kDetailStepMs))
        << location().toStdString() << " " << shot("detail-keys-no-second-detail");
    EXPECT_NE(textItem("detailFacts", [](const QString& text) { return !text.isEmpty(); }), nullptr)
        << shot("detail-keys-second-detail");
}

// One app run for both walks: a second app in the same process would meet
// the first one's requests still on their way.
TEST_F(DetailPagesTest, PagesByAddressThenTheRoadByKeyboard) {
    m_engine = m_app->start();
    ASSERT_NE(m_engine, nullptr);
    m_window = InProcessApp::windowOf(*m_engine);
    ASSERT_NE(m_window, nullptr);
    m_window->resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    onboard();
    if (HasFatalFailure())
        return;
    pagesByAddress();
    if (HasFatalFailure())
        return;
    // Back to the home, under the three pages.
    for (int page = 0; page < 3; ++page)
        ASSERT_TRUE(QMetaObject::invokeMethod(router(), "pop"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QLatin1String("/home"); }, kDetailStepMs))
        << location().toStdString();
    walkByKeyboard();
}

}  // namespace
}  // namespace tavix::e2e
