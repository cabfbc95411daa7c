/*
 * Runs the app's home feed code against the dev backend and compares the result with a catalogue
 * synced from the dev panel. SetUp signs in, creates a profile, syncs its source into a database
 * in a temporary folder and fills in TMDB ids. The tests then take a feed's raw answer, pass it
 * through the app's filter or resolver, and count rows in local_channels with SQL as an
 * independent check. Many expectations rest on the positions and numbers of entries the dev feeds
 * produce, so a change there has to be matched here.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

#include "core/catalogue/recently_added_rows.h"
#include "core/home/coming_soon_feed.h"
#include "core/home/popular_feed.h"
#include "core/home/recommendation_feed.h"
#include "data/local/app_database.h"
#include "data/local/repositories/local_channel_repository.h"
#include "dev_harness.h"
#include "fakes/dev/dev_home_feeds.h"
#include "fakes/dev/dev_title_details.h"
#include "models/custom_list.h"

namespace tavix {
namespace {

using test::DevHarness;

// A dev world with the hidden film category, a demo profile whose source
// synced (and had its TMDB ids filled in) into a real catalogue file.
class DevHomeFeedsTest : public ::testing::Test {
protected:
    // Larger than the small default (80 films instead of 30, 12 series instead of 6), so that
    // feeds of 20 or 30 entries can be filled. The null clock is replaced by the harness's own.
    static fakes::DevEnvironmentOptions worldOptions() {
        fakes::DevEnvironmentOptions options = DevHarness::smallOptions(nullptr);
        options.catalogue.films = 80;
        options.catalogue.series = 12;
        options.catalogue.categoriesPerKind = 5;
        options.hideFilmCategory = true;
        return options;
    }

    // The order matters: creating the profile needs the sign-in, the sync needs the source id that
    // comes with the profile, and the backfill works on rows the sync has written.
    void SetUp() override {
        h.signIn();
        const QJsonObject created = h.createProfile(QStringLiteral("Ada"), h.wizardSource(), "feeds");
        profileId = created.value("profile").toObject().value("id").toString();
        ASSERT_FALSE(profileId.isEmpty());
        // value(0) gives an empty string when the profile has no source, so the ASSERT below
        // catches that case instead of an out-of-range access.
        sourceId = h.environment->sources().profileSourceIds(profileId).value(0);
        ASSERT_FALSE(sourceId.isEmpty());

        database = std::make_shared<AppDatabase>(folder.path());
        // The sync parts are local and go away when SetUp ends; the channel repository is kept in
        // a member because the tests resolve titles through it.
        const DevHarness::CatalogueSync sync = h.catalogueSync(database);
        channels = sync.channels;
        test::waitFor(sync.engine->syncSource(sourceId, std::nullopt, profileId));
        // The tests look rows up by tmdb_id, so the ids have to be in place before a test body
        // starts.
        test::waitFor(sync.enrichment->backfillTmdbIds(profileId, sourceId));
    }

    void TearDown() override {
        // TearDown also runs when an ASSERT ended SetUp early, and the database is then still
        // null. Closing is awaited here, before the fixture's destructor removes the folder
        // holding the file.
        if (database)
            test::waitFor(database->close());
    }

    // The route is appended to "/profiles/<id>/" as it stands, so it starts without a slash, and
    // "lists/" keeps its trailing one.
    QJsonObject answerOf(const QString& route, const QList<std::pair<QString, QString>>& query = {}) {
        RequestOptions options;
        for (const auto& [key, value] : query)
            options.query.addQueryItem(key, value);
        auto request = h.backendClient->get(QStringLiteral("/profiles/%1/").arg(profileId) + route, options);
        return test::waitFor(std::move(request)).json.toObject();
    }

    qint64 rowsOf(const QString& type, qint64 tmdbId) {
        // COUNT(*) yields one row even when nothing matches, so front() is valid and an absent
        // title gives 0.
        const SqlRows rows = test::waitFor(database->select(
            QStringLiteral("SELECT COUNT(*) FROM local_channels WHERE type = ?1 AND tmdb_id = ?2"),
            {type, tmdbId}));
        return rows.front().at(0).toLongLong();
    }

    // The popular items of a type, and those the catalogue holds.
    std::pair<QJsonArray, QList<Channel>> popular(const QString& type) {
        const QJsonArray items = answerOf(QStringLiteral("popular_v3"), {{"type", type}, {"limit", "20"}})
                                     .value("items")
                                     .toArray();
        QList<Channel> titles;
        for (const QJsonValue& item : items)
            titles.append(popularItemToChannel(item.toObject()));
        // Limits the filter to the synced source, with no child age and no hidden channels, so
        // what falls away does so for lack of a catalogue row.
        QList<Channel> kept = test::waitFor(filterResolvablePopular(
            channels, titles,
            PopularFeedScope{.sourceIds = {sourceId}, .kidsAge = {}, .hiddenChannelIds = {}}));
        return {items, kept};
    }

    // Members are destroyed in reverse order, so the repository and the database go before the
    // folder, and the harness goes last.
    DevHarness h{worldOptions()};
    QString profileId;
    QString sourceId;
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<LocalChannelRepository> channels;
};

// The expected list is built from direct row counts in the order of the backend's answer.
// Comparing it with the filter's output therefore checks both which titles stay and that their
// order is kept.
TEST_F(DevHomeFeedsTest, PopularNamesHeldTitlesAmongOthersWithHeroArtworkThatLoads) {
    const auto [films, keptFilms] = popular(QStringLiteral("movie"));
    ASSERT_EQ(films.size(), 20);
    QStringList expected;
    QSet<qint64> unheld;
    for (const QJsonValue& value : films) {
        const QJsonObject item = value.toObject();
        const qint64 tmdbId = item.value("tmdb_id").toInteger();
        if (rowsOf(QStringLiteral("movie"), tmdbId) > 0)
            expected << QStringLiteral("tmdb:%1").arg(tmdbId);
        else
            unheld.insert(tmdbId);
    }
    QStringList kept;
    for (const Channel& channel : keptFilms)
        kept << channel.id();
    EXPECT_EQ(kept, expected);
    // With 20 items of which 4 are unheld, 16 remain when no id repeats, just above this floor.
    EXPECT_GE(kept.size(), 15);
    // Three far titles no source holds, and the film of the hidden category,
    // which the sync left out.
    EXPECT_EQ(unheld.size(), 4);
    EXPECT_TRUE(unheld.contains(fakes::kDevUnheldFilmBase));
    const QString hiddenCategory = h.environment->homeFeeds().hiddenFilmCategory();
    ASSERT_FALSE(hiddenCategory.isEmpty());
    // The third popular film is taken to be the one from the hidden category; the loop below
    // confirms that against the panel's own list.
    const qint64 hiddenFilm = films.at(2).toObject().value("tmdb_id").toInteger();
    EXPECT_TRUE(unheld.contains(hiddenFilm));
    // Starts as false, so a film that the panel does not list at all fails the check too.
    bool inHiddenCategory = false;
    for (const QJsonValue& row : h.environment->panel().vodStreams()) {
        const QJsonObject film = row.toObject();
        if (film.value("tmdb_id").toInteger() == hiddenFilm)
            inHiddenCategory = film.value("category_id").toString() == hiddenCategory;
    }
    EXPECT_TRUE(inHiddenCategory);

    const auto [series, keptSeries] = popular(QStringLiteral("series"));
    EXPECT_EQ(series.size(), 10);
    // Two of the ten series have no copy in the catalogue and fall away.
    EXPECT_EQ(keptSeries.size(), 8);

    // The hero's artwork, English and French, comes from the picture server.
    const QJsonObject first = films.first().toObject();
    for (const char* key : {"backdrop_url", "backdrop_url_fr", "logo_url", "logo_url_fr", "poster_url_fr"}) {
        const QString address = first.value(QLatin1String(key)).toString();
        EXPECT_TRUE(address.startsWith(h.environment->pictureUrl())) << key;
        const HttpResponse picture = h.fetch(address);
        EXPECT_EQ(picture.status, 200) << key;
        // A 200 alone would also pass for an error page, so the body has to decode as an image.
        EXPECT_FALSE(QImage::fromData(picture.body).isNull()) << key;
    }
    // Compares the addresses, not the pictures behind them.
    EXPECT_NE(first.value("backdrop_url"), first.value("backdrop_url_fr"));
}

TEST_F(DevHomeFeedsTest, RecommendationsResolveOncePerTitleAndSkipTvOnlyAndUnheldEntries) {
    const QJsonArray entries = answerOf(QStringLiteral("recommendations"), {{"v", "2"}, {"limit", "30"}})
                                   .value("channels")
                                   .toArray();
    // The checks below index the raw answer up to entry 8, so a short answer has to stop the test
    // here.
    ASSERT_GE(entries.size(), 12);
    const auto idAt = [&](int i) { return entries.at(i).toObject().value("tmdb_id").toInteger(); };
    // Type and child age are left open and the hidden set is empty, so entries are not dropped on
    // those grounds. The ids come from coroutines because the inputs expect tasks, not plain
    // values.
    const QList<Channel> resolved = test::waitFor(fetchRecommendations(RecommendationInputs{
        .client = h.backendClient,
        .channels = channels,
        .profileId = profileId,
        .type = std::nullopt,
        .kidsAge = std::nullopt,
        .sourceIds = [this]() -> QCoro::Task<QStringList> { co_return QStringList{sourceId}; },
        .hiddenChannelIds = []() -> QCoro::Task<QSet<QString>> { co_return QSet<QString>(); }}));

    QList<qint64> tmdbIds;
    for (const Channel& channel : resolved) {
        // A channel without a TMDB id is noted as 0 rather than skipped, so it would still take up
        // a place and break the order check.
        tmdbIds << channel.tmdbId().value_or(0);
        // Each points at a playable catalogue row.
        const SqlRows rows = test::waitFor(database->select(
            QStringLiteral("SELECT COUNT(*) FROM local_channels WHERE id = ?1"), {channel.id()}));
        EXPECT_EQ(rows.front().at(0).toLongLong(), 1) << channel.id().toStdString();
    }
    // In the backend's order, once each: the repeat (3) folds into the first,
    // the typeless entry (5) shows through the film entry that follows it,
    // the "tv" entry (4) names a series nothing else brings in, the far film
    // (6) has no copy.
    ASSERT_GE(tmdbIds.size(), 5);
    // Positions 3 and 4 of the answer leave no entry of their own, so the fourth resolved title is
    // already entry 5.
    EXPECT_EQ(tmdbIds.mid(0, 4), (QList<qint64>{idAt(0), idAt(1), idAt(2), idAt(5)}));
    EXPECT_EQ(tmdbIds.count(idAt(0)), 1);
    EXPECT_FALSE(tmdbIds.contains(idAt(4)));
    EXPECT_FALSE(tmdbIds.contains(idAt(6)));
    // A "tv" entry followed by the same series as "series" shows.
    EXPECT_TRUE(tmdbIds.contains(idAt(8)));
    // These two check the raw answer itself: if entry 4 were not "tv", or entry 5 had a type, the
    // index-based checks above would prove something else.
    EXPECT_EQ(entries.at(4).toObject().value("type").toString(), QStringLiteral("tv"));
    EXPECT_FALSE(entries.at(5).toObject().contains("type"));
}

TEST_F(DevHomeFeedsTest, ComingSoonDropsTheAnnouncedTitleASourceAlreadyHolds) {
    // Asked directly instead of through answerOf(), because comingSoonChannelsOf() takes the whole
    // response and not just its JSON object.
    auto request = h.backendClient->get(QStringLiteral("/profiles/%1/coming-soon").arg(profileId));
    const QList<Channel> announced = comingSoonChannelsOf(test::waitFor(std::move(request)));
    ASSERT_EQ(announced.size(), 6);
    int held = 0;
    for (const Channel& title : announced) {
        EXPECT_TRUE(title.id().startsWith(QStringLiteral("coming_soon_"))) << title.id().toStdString();
        held += rowsOf(title.type(), title.tmdbId().value_or(0)) > 0 ? 1 : 0;
    }
    // One of the six announced titles is in the catalogue, so filtering has to leave 6 - 1 = 5.
    // The last loop makes sure that it was the held one that went.
    EXPECT_EQ(held, 1);
    const QList<Channel> shown = test::waitFor(withoutHeldTitles(channels, announced));
    EXPECT_EQ(shown.size(), 5);
    for (const Channel& title : shown)
        EXPECT_EQ(rowsOf(title.type(), title.tmdbId().value_or(0)), 0) << title.id().toStdString();
}

TEST_F(DevHomeFeedsTest, ListsWhoseItemsResolveInTheProfilesCatalogue) {
    const QList<CustomList> lists =
        CustomList::listFromJson(answerOf(QStringLiteral("lists/")).value("lists"), QStringLiteral("lists"));
    ASSERT_EQ(lists.size(), 3);
    EXPECT_FALSE(lists.at(0).readOnly());
    EXPECT_FALSE(lists.at(1).readOnly());
    EXPECT_TRUE(lists.at(2).readOnly()) << "one list may only be viewed";
    // The first list has no preview and the second has one, so both the absent and the present
    // case are covered.
    EXPECT_FALSE(lists.at(0).previewImageUrl().has_value());
    ASSERT_TRUE(lists.at(1).previewImageUrl().has_value());
    EXPECT_EQ(h.fetch(*lists.at(1).previewImageUrl()).status, 200);
    for (const CustomList& list : lists) {
        const QJsonArray items =
            answerOf(QStringLiteral("lists/%1/items").arg(list.id())).value("virtual_items").toArray();
        // The count the list announces has to agree with the number of items its own route
        // delivers.
        EXPECT_EQ(items.size(), list.itemCount());
        for (const QJsonValue& value : items) {
            const QJsonObject item = value.toObject();
            // Items come in two forms. Those with a tmdb_id are matched by type and id, where
            // several rows may fit; the others name a live channel by source and local reference,
            // which must match exactly one row.
            if (item.contains("tmdb_id")) {
                EXPECT_GT(rowsOf(item.value("content_type").toString(), item.value("tmdb_id").toInteger()),
                          0);
                continue;
            }
            const SqlRows rows = test::waitFor(database->select(
                QStringLiteral("SELECT COUNT(*) FROM local_channels WHERE source_id = ?1 AND "
                               "source_local_ref = ?2 AND type = 'live'"),
                {item.value("source_id").toString(), item.value("source_local_ref").toString()}));
            EXPECT_EQ(rows.front().at(0).toLongLong(), 1);
        }
    }
}

TEST_F(DevHomeFeedsTest, NewAndRecentlyAddedRowsHaveFilmsAndSeries) {
    // Reduces rows to their set of types, so the comparison below fails both when a type is
    // missing and when an unexpected one turns up.
    const auto typesOf = [](const QList<Channel>& rows) {
        QSet<QString> types;
        for (const Channel& row : rows)
            types.insert(row.type());
        return types;
    };
    const QList<Channel> fresh =
        test::waitFor(newContent(*channels, h.clock, {sourceId}, std::nullopt, QSet<QString>()));
    EXPECT_EQ(typesOf(fresh), (QSet<QString>{QStringLiteral("movie"), QStringLiteral("series")}));
    const QList<Channel> recentFilms = test::waitFor(
        recentlyAddedByType(*channels, h.clock, QStringLiteral("movie"), {sourceId}, std::nullopt, {}));
    const QList<Channel> recentSeries = test::waitFor(
        recentlyAddedByType(*channels, h.clock, QStringLiteral("series"), {sourceId}, std::nullopt, {}));
    // Integer division: with 15 new rows the bound is 7, so at least 8 recent films are needed.
    EXPECT_GT(recentFilms.size(), fresh.size() / 2);
    EXPECT_GE(recentSeries.size(), 5);
    // Only what was stamped lately: the rest of the panel dates from 2023.
    EXPECT_LE(recentFilms.size(), fakes::kDevRecentFilms);
}

}  // namespace
}  // namespace tavix
