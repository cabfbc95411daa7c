// Category pages end to end in a real window against the dev environment: a
// newcomer signs in and onboards the panel, the boot sync fills the
// catalogue, then "/category/:catId" shows a film category of more than 60
// titles with the picture server's posters, paging to its end as the grid is
// scrolled down, and a live category merged from the panel's alike-named
// live categories as a list that pages the same way.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QSet>
#include <QTest>
#include <QUrl>
#include <memory>

#include <sqlite3.h>

#include "data/local/app_database.h"
#include "fakes/dev/dev_environment.h"
#include "fakes/dev/dev_picture_server.h"
#include "support/image_stats.h"
#include "support/in_process_app.h"
#include "support/screenshots.h"

namespace tavix::e2e {
namespace {

constexpr int kStepMs = 30'000;
constexpr int kSyncMs = 180'000;

// Three film categories of about 70 films each; three live categories whose
// names fold alike, so the live catalogue merges them.
fakes::DevEnvironmentOptions pagedWorld() {
    fakes::DevEnvironmentOptions options;
    options.catalogue.films = 210;
    options.catalogue.liveChannels = 130;
    options.catalogue.series = 6;
    options.catalogue.categoriesPerKind = 3;
    options.catalogue.alikeLiveCategories = 3;
    options.catalogue.seasonsPerSeries = 1;
    options.catalogue.episodesPerSeason = 2;
    options.guideDaysBack = 1;
    options.guideDaysAhead = 1;
    return options;
}

// The first column of the rows of a query on the catalogue file; `value`,
// when given, is bound to ?1.
QStringList column(const QString& file, const char* sql, const QString& value = {}) {
    QStringList values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray bound = value.toUtf8();
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            (value.isNull() || sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()),
                                                 SQLITE_TRANSIENT) == SQLITE_OK)) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values;
}

class CategoryPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_world = std::make_unique<fakes::DevEnvironment>(pagedWorld());
        ASSERT_TRUE(m_world->start()) << m_world->errorString().toStdString();
        m_app = std::make_unique<InProcessApp>(m_world->backendUrl());
        ASSERT_TRUE(m_app->isValid());
    }

    QQuickItem* need(const char* name, int timeoutMs = kStepMs) {
        return InProcessApp::requireItem(m_window, QString::fromLatin1(name),
                                         QStringLiteral("category-pages"), timeoutMs);
    }

    // Disclaimer, sign-in, the profile wizard with the panel as its source,
    // then the boot sync until home shows and the catalogue is written.
    void onboard() {
        ASSERT_TRUE(
            InProcessApp::onboard(m_window,
                                  {m_world->demoEmail(), m_world->demoPassword(), QStringLiteral("Pages"),
                                   m_world->panelUrl(), m_world->panelUsername(), m_world->panelPassword()},
                                  QStringLiteral("category-pages"), kStepMs, kSyncMs));
        const auto& spec = m_world->options().catalogue;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return column(catalogueFile(), "SELECT COUNT(*) FROM local_channels").value(0).toInt() >=
                       spec.films + spec.liveChannels + spec.series;
            },
            kSyncMs))
            << "the boot sync wrote no catalogue";
    }

    QString catalogueFile() const {
        return QDir(m_app->dataDir()).filePath(QLatin1String(AppDatabase::kFileName));
    }

    void push(const QString& address, const QVariantMap& extra) {
        QObject* router = InProcessApp::router(m_window);
        ASSERT_NE(router, nullptr);
        ASSERT_TRUE(
            QMetaObject::invokeMethod(router, "push", Q_ARG(QString, address), Q_ARG(QVariant, extra)));
    }

    // The distinct pictures of that kind ("film-", "live-") the app fetched.
    int pictureRequests(const QString& kind) {
        QSet<QString> paths;
        for (const fakes::RecordedRequest& request : m_world->pictures().server().requests()) {
            if (request.path.startsWith(QStringLiteral("/pictures/") + kind))
                paths.insert(request.path);
        }
        return int(paths.size());
    }

    // A visible item of that name inside `root`; null at the deadline.
    static QQuickItem* waitForItemIn(QQuickItem* root, const char* name) {
        QQuickItem* found = nullptr;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                found = findVisible(root, QString::fromLatin1(name));
                return found != nullptr;
            },
            kStepMs));
        return found;
    }

    // Scrolls the view of that name to its end until it holds `expected`
    // entries or stops growing; the entries it ended with. The view is looked
    // up each round: a page may build it anew meanwhile.
    int scrollToTheEnd(const char* name, int expected) {
        const auto entries = [&] {
            QQuickItem* view = findVisible(m_window->contentItem(), QString::fromLatin1(name));
            return view ? view->property("count").toInt() : 0;
        };
        int count = entries();
        for (int round = 0; round < 10 && count < expected; ++round) {
            if (QQuickItem* view = findVisible(m_window->contentItem(), QString::fromLatin1(name)))
                QMetaObject::invokeMethod(view, "positionViewAtEnd");
            static_cast<void>(QTest::qWaitFor([&] { return entries() > count; }, 10'000));
            count = entries();
        }
        return count;
    }

    std::unique_ptr<fakes::DevEnvironment> m_world;
    std::unique_ptr<InProcessApp> m_app;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
};

TEST_F(CategoryPagesTest, AFilmCategoryShowsPostersToItsEndAndAMergedLiveCategoryPages) {
    m_engine = m_app->start();
    ASSERT_NE(m_engine, nullptr);
    m_window = InProcessApp::windowOf(*m_engine);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    onboard();
    if (HasFatalFailure())
        return;

    // The film category with the most films.
    const QStringList biggest = column(
        catalogueFile(),
        "SELECT lcc.category_id FROM local_channel_categories lcc JOIN local_categories cat ON cat.id = "
        "lcc.category_id WHERE cat.type = 'movie' GROUP BY lcc.category_id ORDER BY COUNT(*) DESC LIMIT 1");
    ASSERT_EQ(biggest.size(), 1);
    const QString filmCategory = biggest.first();
    const int films =
        column(catalogueFile(), "SELECT COUNT(*) FROM local_channel_categories WHERE category_id = ?1",
               filmCategory)
            .value(0)
            .toInt();
    ASSERT_GT(films, 60) << "the category needs a second page";

    push(QStringLiteral("/category/") + QString::fromLatin1(QUrl::toPercentEncoding(filmCategory)),
         {{QStringLiteral("name"), QStringLiteral("Films")},
          {QStringLiteral("type"), QStringLiteral("movie")}});
    QQuickItem* grid = need("categoryGrid");
    ASSERT_NE(grid, nullptr);
    // A page that does not fill the view asks for the next one at once, so
    // the grid may already hold two pages: it grows by whole pages of 60.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("count").toInt() >= 60; }, kStepMs))
        << "the first page holds 60 films, not " << grid->property("count").toInt();
    EXPECT_TRUE(grid->property("count").toInt() % 60 == 0 || grid->property("count").toInt() == films)
        << grid->property("count").toInt() << " films shown";
    QQuickItem* counter = need("categoryCount");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->property("text").toString().startsWith(QString::number(films)))
        << counter->property("text").toString().toStdString();

    // Posters come from the picture server and are drawn.
    QQuickItem* poster = waitForItemIn(grid, "posterImage");
    ASSERT_NE(poster, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pictureRequests(QStringLiteral("film-")) >= 6; }, kStepMs))
        << "the app asked the picture server for " << pictureRequests(QStringLiteral("film-")) << " posters";
    // The requests are out; the first screenful is drawn once its pictures have loaded.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InProcessApp::readyImages(grid, QStringLiteral("posterImage")) >= 6; }, kStepMs))
        << InProcessApp::readyImages(grid, QStringLiteral("posterImage")) << " posters loaded";
    InProcessApp::waitUntilSettled(grid);
    const QString shot = InProcessApp::screenshot(m_window, QStringLiteral("category-pages-films"));
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    const QRectF area = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    const ImageStats posters = ImageStats::of(picture, area.toRect());
    EXPECT_GE(posters.distinctColours, 200) << "the grid shows pictures, not plain panels";
    EXPECT_LT(posters.dominantShare, 0.5);

    // Scrolled to its end, the grid holds every film of the category once.
    EXPECT_EQ(scrollToTheEnd("categoryGrid", films), films);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !findVisible(m_window->contentItem(), QStringLiteral("categoryLoadingMore")); },
        kStepMs))
        << "the last page still offers more";
    InProcessApp::screenshot(m_window, QStringLiteral("category-pages-films-end"));

    // The live categories fold to one name: their merged page lists live
    // groups across all three.
    const QStringList liveCategories =
        column(catalogueFile(), "SELECT id FROM local_categories WHERE type = 'live' ORDER BY id");
    ASSERT_EQ(liveCategories.size(), 3);
    const int groups = column(catalogueFile(),
                              "SELECT COUNT(DISTINCT COALESCE(NULLIF(live_group_key, ''), id)) FROM "
                              "local_channels WHERE type = 'live'")
                           .value(0)
                           .toInt();
    ASSERT_GT(groups, 60);
    push(QStringLiteral("/category/merged%3Aactualites"),
         {{QStringLiteral("name"), QStringLiteral("Actualités")},
          {QStringLiteral("type"), QStringLiteral("live")},
          {QStringLiteral("memberIds"), liveCategories.join(QLatin1Char(','))}});
    QQuickItem* list = need("categoryLiveList");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() >= 60; }, kStepMs))
        << "the first live page holds 60 groups, not " << list->property("count").toInt();
    EXPECT_TRUE(list->property("count").toInt() % 60 == 0 || list->property("count").toInt() == groups)
        << list->property("count").toInt() << " groups shown";
    QQuickItem* logo = waitForItemIn(list, "liveTileLogo");
    ASSERT_NE(logo, nullptr) << "channel logos from the picture server";
    EXPECT_TRUE(QTest::qWaitFor([&] { return pictureRequests(QStringLiteral("live-")) > 0; }, kStepMs))
        << "no channel logo was asked for";
    InProcessApp::screenshot(m_window, QStringLiteral("category-pages-live"));
    EXPECT_EQ(scrollToTheEnd("categoryLiveList", groups), groups);
}

}  // namespace
}  // namespace tavix::e2e
