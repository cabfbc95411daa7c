/*
 * Checks how changes to custom lists are sent and what they reload. A table test pins the body
 * that names a title. The fixture tests run the real providers against a fake backend: a test
 * seeds lists, keeps the "lists holding this title" holder listened to, awaits an action, then
 * compares the recorded requests and the holder's reloaded value. The list routes are built on the
 * home feed routes, through which the lists are seeded. The later tests cover the refusals, one
 * raised before any request goes out and one for a read-only list.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "core/api/api_health_tracker.h"
#include "core/api/offline_action_exception.h"
#include "core/lists/custom_list_identity.h"
#include "data/local/app_database.h"
#include "data/local/tables/local_channels_companion.h"
#include "fakes/backend/fake_custom_list_routes.h"
#include "fakes/backend/fake_home_feed_routes.h"
#include "history_harness.h"
#include "providers/api_providers.h"
#include "providers/custom_list_actions.h"
#include "providers/custom_list_providers.h"
#include "providers/database_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::FakeHomeFeedRoutes;

// Works on its own copy of the object, so a case's fields stay as written. The creation time is
// overwritten even when given, while source_id is filled in only when the case leaves it out.
Channel listChannelOf(QJsonObject fields) {
    fields.insert("created_at", "2026-01-01T00:00:00Z");
    if (!fields.contains("source_id"))
        fields.insert("source_id", "");
    return Channel::fromJson(fields);
}

QStringList listIdsOf(const QList<CustomList>& lists) {
    QStringList ids;
    for (const CustomList& list : lists)
        ids << list.id();
    return ids;
}

// A film or series goes by TMDB id plus content type when that id is above 0; live channels,
// episodes and titles with id 0 go by name. The reference is the guide id if there is one, else
// the Xtream id, else the stream address: the first case has both "tvg-f" and 7 and expects
// "tvg-f". A source alone names nothing, so the last case expects an empty body although its
// source_id is "A".
TEST(CustomListItemBody, NamesATitleByTmdbIdentityOrNameThenItsSourceReference) {
    struct Case {
        const char* what;
        QJsonObject channel;
        QJsonObject body;
    };
    const QList<Case> cases{
        {"film with a TMDB id and guide id",
         {{"id", "f"},
          {"type", "movie"},
          {"name", "Film"},
          {"tmdb_id", 603},
          {"source_id", "A"},
          {"tvg_id", "tvg-f"},
          {"xtream_id", 7}},
         {{"tmdb_id", 603}, {"content_type", "movie"}, {"source_id", "A"}, {"source_local_ref", "tvg-f"}}},
        {"film with TMDB id 0 goes by name and Xtream id",
         {{"id", "f"},
          {"type", "movie"},
          {"name", "Film"},
          {"tmdb_id", 0},
          {"source_id", "A"},
          {"xtream_id", 7}},
         {{"channel_name", "Film"}, {"source_id", "A"}, {"source_local_ref", "7"}}},
        {"live channel with a TMDB id goes by name and stream address",
         {{"id", "l"},
          {"type", "live"},
          {"name", "News"},
          {"tmdb_id", 5},
          {"source_id", "A"},
          {"stream_url", "http://p/1.ts"}},
         {{"channel_name", "News"}, {"source_id", "A"}, {"source_local_ref", "http://p/1.ts"}}},
        {"an episode is named, never by TMDB id",
         {{"id", "e"}, {"type", "episode"}, {"name", "Ep 1"}, {"tmdb_id", 9}},
         {{"channel_name", "Ep 1"}}},
        {"a reference without a source id is left out",
         {{"id", "s"}, {"type", "series"}, {"name", "Show"}, {"tmdb_id", 1399}, {"tvg_id", "t"}},
         {{"tmdb_id", 1399}, {"content_type", "series"}}},
        {"nothing to name it by", {{"id", "x"}, {"type", "movie"}, {"name", ""}, {"source_id", "A"}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(customListItemBody(listChannelOf(c.channel)), c.body) << c.what;
}

class CustomListActionsTest : public ::testing::Test {
protected:
    void SetUp() override { h.makeContainer(); }
    // Requests still in flight reach the list routes, which go before the
    // backend: the container that sends them ends first.
    void TearDown() override {
        // The subscriptions are dropped while the container that issued them still exists.
        m_keep.clear();
        h.container.reset();
        test::HistoryHarness::settle();
    }

    // Ends in a slash, so list ids and "channel/..." are appended directly. Requests are matched
    // with ids in plain form, not percent-encoded.
    QString listsPath() const { return QStringLiteral("/profiles/%1/lists/").arg(h.profileId); }
    void seedLists(const QJsonArray& lists) { feeds.setLists(h.profileId, lists); }
    CustomListActions& actions() { return *h.container->read(customListActionsProvider); }

    // Keeps the holder listened to, so an invalidation reloads it at once.
    QList<CustomList> watchedListsFor(const QString& channelId) {
        m_keep.push_back(h.container->listen(listsForChannelProvider(channelId), [] {}));
        return test::waitFor(h.container->future(listsForChannelProvider(channelId)));
    }
    // For use after an awaited action, when the holder may be loading again. A reload that takes
    // longer than 5000 ms is recorded as a failure, but the value is still read.
    QList<CustomList> settledListsFor(const QString& channelId) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !h.container->read(listsForChannelProvider(channelId)).isLoading(); }, 5000));
        return h.container->read(listsForChannelProvider(channelId)).value();
    }

    // The routes refer to the backend inside the harness, so the harness is declared first and
    // destroyed last.
    test::HistoryHarness h;
    FakeHomeFeedRoutes feeds{h.backend};
    fakes::FakeCustomListRoutes lists{h.backend, feeds};
    std::vector<ProviderSubscription> m_keep;
};

// Only a channel id is passed in, so everything else in the query has to come from the local
// database row with that id.
TEST_F(CustomListActionsTest, ListsHoldingATitleAskWithTheCatalogueRowsIdentity) {
    const auto database = h.container->read(appDatabaseProvider);
    auto film = LocalChannelsCompanion::insert("film", "A", "ref", "movie", "Film", "Film", 0);
    film.tmdbId = 603;
    // The row also has the reference "ref", but the guide id is what the request must carry as
    // source_local_ref.
    film.tvgId = std::optional<QString>("tvg-film");
    test::waitFor(database->insert(database->localChannels(), film));
    auto news = LocalChannelsCompanion::insert("news", "A", "ref-news", "live", "News", "News", 0);
    // This id is set so that the test can show it is ignored: a live row without a guide id is
    // asked for by its Xtream id, 41.
    news.tmdbId = 12;
    news.xtreamId = std::optional<qint64>(41);
    test::waitFor(database->insert(database->localChannels(), news));
    watchedListsFor("film");
    watchedListsFor("news");
    watchedListsFor("unknown");
    const auto filmAsked = h.requests(listsPath() + "channel/film");
    ASSERT_EQ(filmAsked.size(), 1);
    EXPECT_EQ(filmAsked[0].queryValue("tmdb_id"), "603");
    EXPECT_EQ(filmAsked[0].queryValue("content_type"), "movie");
    EXPECT_EQ(filmAsked[0].queryValue("source_id"), "A");
    EXPECT_EQ(filmAsked[0].queryValue("source_local_ref"), "tvg-film");
    const auto newsAsked = h.requests(listsPath() + "channel/news");
    ASSERT_EQ(newsAsked.size(), 1);
    EXPECT_FALSE(newsAsked[0].query.hasQueryItem("tmdb_id")) << "live rows never go by TMDB id";
    EXPECT_EQ(newsAsked[0].queryValue("source_local_ref"), "41");
    // An id without a row is still asked about, by the path alone.
    const auto unknown = h.requests(listsPath() + "channel/unknown");
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_TRUE(unknown[0].query.isEmpty());
}

TEST_F(CustomListActionsTest, AddAndRemoveSendTheBodyOnEncodedPathsAndReloadTheHolders) {
    // The ids hold a space, "?" and "#". Unencoded, "?" would start the query and "#" the
    // fragment, cutting the path short before it reached the route.
    seedLists({FakeHomeFeedRoutes::listObject("l 1?x", "Weekend", 0)});
    const Channel film = listChannelOf(
        {{"id", "film #1"}, {"type", "movie"}, {"name", "Film"}, {"tmdb_id", 603}, {"source_id", "A"}});
    // The holder is loaded and listened to before the change, so the list that shows up later
    // proves that the action caused a reload.
    EXPECT_TRUE(watchedListsFor(film.id()).isEmpty());

    test::waitFor(actions().addItemForChannel("l 1?x", film));
    const QString itemPath = listsPath() + "l 1?x/items/film #1";
    const auto added = h.requests(itemPath);
    ASSERT_EQ(added.size(), 1) << "each id is one path segment";
    EXPECT_EQ(added[0].method, "POST");
    // The film has a source but no guide id, Xtream id or stream address, so there is no reference
    // and source_id is left out as well.
    EXPECT_EQ(added[0].json().object(), (QJsonObject{{"tmdb_id", 603}, {"content_type", "movie"}}));
    EXPECT_EQ(listIdsOf(settledListsFor(film.id())), QStringList{"l 1?x"});

    test::waitFor(actions().removeItemForChannel("l 1?x", film));
    const auto both = h.requests(itemPath);
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[1].method, "DELETE");
    EXPECT_EQ(both[1].json().object(), added[0].json().object()) << "a removal names its item too";
    EXPECT_TRUE(settledListsFor(film.id()).isEmpty());
}

// With neither a name nor a TMDB id the body would hold no identity, so none is sent and the id in
// the path is all the backend gets.
TEST_F(CustomListActionsTest, AChannelWithNothingToNameItGoesByIdWithoutABody) {
    seedLists({FakeHomeFeedRoutes::listObject("l1", "Mine", 0)});
    test::waitFor(
        actions().addItemForChannel("l1", listChannelOf({{"id", "bare"}, {"type", "movie"}, {"name", ""}})));
    const auto sent = h.requests(listsPath() + "l1/items/bare");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].body.isEmpty());
}

TEST_F(CustomListActionsTest, CreateAndAddSendsTheNameAsJsonAndAddsTheTitleWithItsIdentity) {
    const Channel film =
        listChannelOf({{"id", "film"}, {"type", "movie"}, {"name", "Film"}, {"tmdb_id", 603}});
    watchedListsFor("film");
    // The quotes would break JSON put together by hand, and "/../" would change the address if the
    // name were ever used in a path.
    const CustomList created =
        test::waitFor(actions().createAndAddItem(QStringLiteral("Rainy \"days\"/../x"), "film", film));
    EXPECT_EQ(created.name(), "Rainy \"days\"/../x");
    const auto posted = h.requests(listsPath());
    ASSERT_EQ(h.backend.requestCount("POST", listsPath()), 1);
    EXPECT_EQ(posted.last().json().object(), (QJsonObject{{"name", "Rainy \"days\"/../x"}}));
    // The backend chooses the new list's id, so the path of the second request can only be built
    // from the returned list.
    const auto added = h.requests(listsPath() + created.id() + "/items/film");
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].json().object(), (QJsonObject{{"tmdb_id", 603}, {"content_type", "movie"}}));
    EXPECT_EQ(listIdsOf(settledListsFor("film")), QStringList{created.id()});
}

TEST_F(CustomListActionsTest, EveryWriteRefusesWhileTheBackendIsDegradedBeforeAnyRequest) {
    seedLists({FakeHomeFeedRoutes::listObject("l1", "Mine", 0)});
    // One recorded failure is enough to make the tracker refuse writes.
    h.container->read(apiHealthTrackerProvider)->recordFailure();
    const Channel film = listChannelOf({{"id", "film"}, {"type", "movie"}, {"name", "Film"}});
    EXPECT_THROW(test::waitFor(actions().addItemForChannel("l1", film)), OfflineActionException);
    EXPECT_THROW(test::waitFor(actions().removeItemForChannel("l1", film)), OfflineActionException);
    EXPECT_THROW(test::waitFor(actions().createAndAddItem("New", "film", film)), OfflineActionException);
    // Both paths are checked because creating posts to the collection, while adding and removing
    // go to the item.
    EXPECT_EQ(h.requests(listsPath()).size(), 0);
    EXPECT_EQ(h.requests(listsPath() + "l1/items/film").size(), 0);
}

// The call has to throw instead of ending quietly, since the caller learns of the refusal in no
// other way here. The member list on the backend confirms that nothing was stored.
TEST_F(CustomListActionsTest, ARefusedChangeFailsTheCall) {
    QJsonObject readOnly = FakeHomeFeedRoutes::listObject("trakt", "Watchlist", 0);
    readOnly.insert("read_only", true);
    seedLists({readOnly});
    const Channel film = listChannelOf({{"id", "film"}, {"type", "movie"}, {"name", "Film"}});
    EXPECT_ANY_THROW(test::waitFor(actions().addItemForChannel("trakt", film)));
    EXPECT_TRUE(lists.members(h.profileId, "trakt").isEmpty());
}

}  // namespace
}  // namespace tavix
