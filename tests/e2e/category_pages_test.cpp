// Category pages end to end in a real window against the dev environment: a
// newcomer signs in and onboards the panel, the boot sync fills the
// catalogue, then "/category/:catId" shows a film category of more than 60
// titles with the picture server's posters, paging to its end as the grid is
// scrolled down, and a live category merged from the panel's alike-named
// live categories as a list that pages the same way.

#include <QImage>
#include <QQuickItem>
#include <QTest>
#include <QUrl>

#include "support/app_test_base.h"
#include "support/image_stats.h"
#include "support/sized_world.h"

namespace tavix::e2e {
namespace {

// Three film categories of about 70 films each; three live categories whose
// names fold alike, so the live catalogue merges them.
fakes::DevEnvironmentOptions pagedWorld() {
    fakes::DevEnvironmentOptions options =
        sizedWorld({.films = 210, .live = 130, .series = 6, .categories = 3, .seasons = 1, .episodes = 2});
    options.catalogue.alikeLiveCategories = 3;
    return options;
}

class CategoryPagesTest : public AppTest {
protected:
    void SetUp() override {
        m_needPrefix = QStringLiteral("category-pages");
        startWorld(pagedWorld());
    }

    // Disclaimer, sign-in, the profile wizard with the panel as its source,
    // then the boot sync until home shows and the catalogue is written.
    void onboardAndSync() {
        ASSERT_NO_FATAL_FAILURE(onboard(QStringLiteral("Pages"), QStringLiteral("category-pages")));
        const auto& spec = m_world->options().catalogue;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return catalogueColumn("SELECT COUNT(*) FROM local_channels").value(0).toInt() >=
                       spec.films + spec.liveChannels + spec.series;
            },
            kSyncMs))
            << "the boot sync wrote no catalogue";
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
            QQuickItem* view = visible(name);
            return view ? view->property("count").toInt() : 0;
        };
        int count = entries();
        for (int round = 0; round < 10 && count < expected; ++round) {
            if (QQuickItem* view = visible(name))
                QMetaObject::invokeMethod(view, "positionViewAtEnd");
            static_cast<void>(QTest::qWaitFor([&] { return entries() > count; }, 10'000));
            count = entries();
        }
        return count;
    }
};

TEST_F(CategoryPagesTest, AFilmCategoryShowsPostersToItsEndAndAMergedLiveCategoryPages) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(onboardAndSync());

    // The film category with the most films.
    const QStringList biggest = catalogueColumn(
        "SELECT lcc.category_id FROM local_channel_categories lcc JOIN local_categories cat ON cat.id = "
        "lcc.category_id WHERE cat.type = 'movie' GROUP BY lcc.category_id ORDER BY COUNT(*) DESC LIMIT 1");
    ASSERT_EQ(biggest.size(), 1);
    const QString filmCategory = biggest.first();
    const int films =
        catalogueColumn("SELECT COUNT(*) FROM local_channel_categories WHERE category_id = ?1", filmCategory)
            .value(0)
            .toInt();
    ASSERT_GT(films, 60) << "the category needs a second page";

    ASSERT_TRUE(
        push(QStringLiteral("/category/") + QString::fromLatin1(QUrl::toPercentEncoding(filmCategory)),
             QVariantMap{{QStringLiteral("name"), QStringLiteral("Films")},
                         {QStringLiteral("type"), QStringLiteral("movie")}}));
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
    const QString picturePath = InProcessApp::screenshot(m_window, QStringLiteral("category-pages-films"));
    const QImage picture(picturePath);
    ASSERT_FALSE(picture.isNull());
    const QRectF area = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    const ImageStats posters = ImageStats::of(picture, area.toRect());
    EXPECT_GE(posters.distinctColours, 200) << "the grid shows pictures, not plain panels";
    EXPECT_LT(posters.dominantShare, 0.5);

    // Scrolled to its end, the grid holds every film of the category once.
    EXPECT_EQ(scrollToTheEnd("categoryGrid", films), films);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !visible("categoryLoadingMore"); }, kStepMs))
        << "the last page still offers more";
    InProcessApp::screenshot(m_window, QStringLiteral("category-pages-films-end"));

    // The live categories fold to one name: their merged page lists live
    // groups across all three.
    const QStringList liveCategories =
        catalogueColumn("SELECT id FROM local_categories WHERE type = 'live' ORDER BY id");
    ASSERT_EQ(liveCategories.size(), 3);
    const int groups = catalogueColumn(
                           "SELECT COUNT(DISTINCT COALESCE(NULLIF(live_group_key, ''), id)) FROM "
                           "local_channels WHERE type = 'live'")
                           .value(0)
                           .toInt();
    ASSERT_GT(groups, 60);
    ASSERT_TRUE(push(QStringLiteral("/category/merged%3Aactualites"),
                     QVariantMap{{QStringLiteral("name"), QStringLiteral("Actualités")},
                                 {QStringLiteral("type"), QStringLiteral("live")},
                                 {QStringLiteral("memberIds"), liveCategories.join(QLatin1Char(','))}}));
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
