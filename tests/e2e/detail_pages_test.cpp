// Detail pages end to end in a real window against the dev environment: a
// newcomer signs in and onboards the panel, the boot sync fills the
// catalogue, then "/channel/:id" shows a film with the backend's texts, its
// pictures from the picture server and its copies in the catalogue, a series
// with the seasons and episodes of the panel, and "/detail/movie/:id" a
// title that no source holds, built from the backend's detail alone.

#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QSet>
#include <QTest>
#include <memory>

#include <sqlite3.h>

#include "data/local/app_database.h"
#include "fakes/dev/dev_environment.h"
#include "fakes/dev/dev_picture_server.h"
#include "fakes/dev/dev_title_details.h"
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

QObject* findDetailAppRoot(QObject* object) {
    if (!object)
        return nullptr;
    if (QLatin1String(object->metaObject()->className()) == QLatin1String("tavix::AppRoot"))
        return object;
    for (QObject* child : object->children()) {
        if (QObject* found = findDetailAppRoot(child))
            return found;
    }
    return nullptr;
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

    void push(const QString& address) {
        QObject* root = findDetailAppRoot(m_engine.get());
        for (QObject* object : m_engine->rootObjects()) {
            if (!root)
                root = findDetailAppRoot(object);
        }
        ASSERT_NE(root, nullptr);
        auto* router = root->property("router").value<QObject*>();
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

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};

TEST_F(DetailPagesTest, FilmSeriesAndUnheldTitlePagesShowTheirData) {
    m_engine = m_app->start();
    ASSERT_NE(m_engine, nullptr);
    m_window = InProcessApp::windowOf(*m_engine);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    onboard();
    if (HasFatalFailure())
        return;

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
    EXPECT_NE(textItem("detailTitle", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    EXPECT_NE(
        textItem("detailFacts", [](const QString& text) { return text.contains(QString::fromUtf8("★")); }),
        nullptr);
    EXPECT_NE(textItem("detailGenres", [](const QString& text) { return !text.isEmpty(); }), nullptr);
    EXPECT_NE(need("detailCopy_1"), nullptr) << "the film's other copy";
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
    EXPECT_NE(need("detailSeason_2"), nullptr)
        << InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-series")).toStdString();
    EXPECT_NE(need("detailEpisode_2"), nullptr) << "three episodes in the first season";
    InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-series"));

    // A title that no source holds: the page is made from its detail alone.
    push(QStringLiteral("/detail/movie/") + QString::number(fakes::kDevUnheldFilmBase));
    EXPECT_NE(
        textItem("detailTitle", [](const QString& text) { return text == QLatin1String("Far Horizon 1"); }),
        nullptr)
        << InProcessApp::screenshot(m_window, QStringLiteral("detail-pages-unheld")).toStdString();
    EXPECT_NE(textItem("detailOverview",
                       [](const QString& text) {
                           return text.startsWith(QLatin1String("The story of Far Horizon 1"));
                       }),
              nullptr);
}

}  // namespace
}  // namespace tavix::e2e
