/*
 * Runs the favourites providers against a fake backend and checks both the list the user sees and
 * the requests that were sent. A fixture test seeds the backend's rows, loads the list once, acts
 * through the ids notifier, then reads the list without waiting to catch the optimistic state and
 * again after the reply. Refused and contradicted toggles are covered as well as successful ones.
 * The FavoriteRules tests at the end need no backend: they check references, positions and home
 * row order on plain values.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "core/favorites/favorite_rows.h"
#include "core/favorites/favorites_list.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "history_harness.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/favorite_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/virtual_favorite_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;

// An empty favoriteId leaves the key out, so such a channel gets no entry in
// favoriteIdByChannelId.
QJsonObject favoriteChannelJson(const QString& id, const QString& type, std::optional<qint64> tmdbId = {},
                                const QString& favoriteId = {}) {
    QJsonObject json = test::channelJson(id, type, tmdbId);
    if (!favoriteId.isEmpty())
        json.insert("favorite_id", favoriteId);
    return json;
}

// The tmdbId picks the kind of record. Above zero it is named by TMDB id and content type; with 0
// it is named by source and local reference, and the type argument is ignored.
QJsonObject virtualJson(const QString& id, qint64 tmdbId, const QString& type, qint64 position,
                        const QString& sourceId = {}, const QString& ref = {}) {
    QJsonObject json{
        {"id", id}, {"profile_id", "p"}, {"position", position}, {"created_at", "2026-01-01T00:00:00Z"}};
    if (tmdbId > 0) {
        json.insert("tmdb_id", tmdbId);
        json.insert("content_type", type);
    } else {
        json.insert("source_id", sourceId);
        json.insert("source_local_ref", ref);
    }
    return json;
}

QStringList idsOf(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& channel : channels)
        ids << channel.id();
    return ids;
}

QStringList virtualIdsOf(const FavoritesList& list) {
    QStringList ids;
    for (const VirtualFavorite& favorite : list.virtualFavorites)
        ids << favorite.id();
    return ids;
}

class FavoritesTest : public ::testing::Test {
protected:
    void SetUp() override { h.makeContainer(); }

    fakes::FakeFavoriteRoutes& routes() { return h.backend.favorites(); }
    QString favoritesPath() const { return QStringLiteral("/profiles/%1/favorites").arg(h.profileId); }
    // Subscribes before waiting and keeps the subscription for the whole test, so the list stays
    // listened to while toggles and reloads change it.
    FavoritesList loadList() {
        m_keep.push_back(h.container->listen(favoritesListProvider, [] {}));
        return test::waitFor(h.container->future(favoritesListProvider));
    }
    // Reads the current value without running the event loop, which is what lets a test see the
    // optimistic list before any reply. It needs an earlier loadList(), since there is no value
    // before the first load.
    FavoritesList listNow() { return h.container->read(favoritesListProvider).value(); }
    FavoriteIdsNotifier& ids() { return h.container->notifier(favoriteIdsProvider); }

    test::HistoryHarness h;
    // Declared after the harness and so destroyed before it: the subscriptions end while their
    // container still exists.
    std::vector<ProviderSubscription> m_keep;
};

TEST_F(FavoritesTest, LoadsChannelsIdsAndVirtualFavoritesAndFailsWholeOnAMalformedRow) {
    routes().setChannels(h.profileId, QJsonArray{favoriteChannelJson("c1", "movie", 603, "fav-1"),
                                                 favoriteChannelJson("c2", "live")});
    routes().setVirtualFavorites(h.profileId, QJsonArray{virtualJson("v1", 1399, "series", -1)});
    const FavoritesList list = loadList();
    EXPECT_EQ(idsOf(list.channels), (QStringList{"c1", "c2"}));
    EXPECT_EQ(list.favoriteIdByChannelId, (QHash<QString, QString>{{"c1", "fav-1"}}));
    EXPECT_EQ(virtualIdsOf(list), QStringList{"v1"});
    // Channels and virtual favourites arrive in one reply, so a single request covers the whole
    // load.
    const auto requests = h.requests(favoritesPath());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].queryValue("limit"), "500");
    EXPECT_EQ(requests[0].queryValue("v"), "2");

    // The second row carries a URL where a date belongs. The error has to name the field by its
    // path, index 1 being the broken row, without quoting the value, because such a URL can hold
    // login details.
    QJsonObject broken = virtualJson("v2", 5, "movie", -2);
    broken.insert("created_at", "http://panel.example/movie/alice/s3cret/1.mkv");
    routes().setVirtualFavorites(h.profileId, QJsonArray{virtualJson("v1", 1399, "series", -1), broken});
    h.container->invalidate(favoritesListProvider);
    // The state is polled until loading ends, so that the error it holds can be examined instead
    // of being thrown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.container->read(favoritesListProvider).isLoading(); }, 5000));
    const auto state = h.container->read(favoritesListProvider);
    ASSERT_TRUE(state.hasError());
    EXPECT_TRUE(state.errorText().contains("virtual_favorites[1].created_at"))
        << state.errorText().toStdString();
    EXPECT_FALSE(state.errorText().contains("s3cret"));
}

TEST_F(FavoritesTest, AddingAFilmShowsFirstAtOnceAndPostsItsIdentity) {
    h.addRow("film", "A", "tvg-film", "movie", "Film", 603);
    routes().setVirtualFavorites(h.profileId, QJsonArray{virtualJson("v1", 1399, "series", -1)});
    loadList();
    // The film has both a guide id and an Xtream id. For a film the guide id is preferred, so the
    // posted reference is "tvg-film" and not "77".
    const Channel film = Channel::fromJson(QJsonObject{{"id", "film"},
                                                       {"source_id", "A"},
                                                       {"name", "Film"},
                                                       {"type", "movie"},
                                                       {"tmdb_id", 603},
                                                       {"tvg_id", "tvg-film"},
                                                       {"xtream_id", 77},
                                                       {"created_at", "2026-01-01T00:00:00Z"}});
    // The task is deliberately not awaited yet: the next read has to see the list as it stands
    // before the backend has answered.
    auto toggling = ids().toggleChannel(film);
    const FavoritesList optimistic = listNow();
    ASSERT_EQ(optimistic.virtualFavorites.size(), 2);
    EXPECT_TRUE(optimistic.virtualFavorites[0].id().startsWith("optimistic:"));
    EXPECT_EQ(optimistic.virtualFavorites[0].tmdbId(), 603);
    EXPECT_EQ(optimistic.virtualFavorites[0].contentType(), "movie");
    // The only existing favourite is at -1, so the new one goes one below it, and the lowest
    // position is shown first.
    EXPECT_EQ(optimistic.virtualFavorites[0].position(), -2);
    EXPECT_TRUE(test::waitFor(toggling));

    const auto posted = h.requests(favoritesPath() + "/film");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].json().object(), (QJsonObject{{"tmdb_id", 603},
                                                      {"content_type", "movie"},
                                                      {"source_id", "A"},
                                                      {"source_local_ref", "tvg-film"}}));
    // The reconcile's load replaces the optimistic record with the backend's.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const FavoritesList now = listNow();
            return !now.virtualFavorites.isEmpty() && now.virtualFavorites.first().id() == "vf-1";
        },
        5000));
    // By now the optimistic record is gone, so this match rests on what the backend returned.
    EXPECT_TRUE(isChannelFavorite(listNow(), film));
}

// Covers both directions of a toggle. The series 1399 is in the list, so its toggle is a DELETE
// answered with 500; the film 42 is not, so its toggle is a POST answered with 409. Either way the
// earlier list must come back with the same ids in the same order, and the error must reach the
// caller.
TEST_F(FavoritesTest, ARefusedToggleRestoresTheExactList) {
    routes().setChannels(h.profileId, QJsonArray{favoriteChannelJson("c1", "movie", 603)});
    routes().setVirtualFavorites(
        h.profileId, QJsonArray{virtualJson("v1", 1399, "series", -1), virtualJson("v2", 10, "movie", -3)});
    const FavoritesList before = loadList();
    h.backend.injectFailure("DELETE", "/profiles/{p}/favorites/by-tmdb/{id}", InjectedFailure::status(500));
    h.backend.injectFailure("POST", "/profiles/{p}/favorites/by-tmdb", InjectedFailure::status(409));
    for (const auto& [tmdbId, type] : {std::pair{qint64(1399), QStringLiteral("series")},
                                       std::pair{qint64(42), QStringLiteral("movie")}}) {
        SCOPED_TRACE(type.toStdString());
        auto toggling = ids().toggleTmdb(tmdbId, type);
        EXPECT_NE(virtualIdsOf(listNow()), virtualIdsOf(before)) << "the tap shows at once";
        EXPECT_ANY_THROW(test::waitFor(toggling));
        EXPECT_EQ(virtualIdsOf(listNow()), virtualIdsOf(before));
        EXPECT_EQ(idsOf(listNow().channels), idsOf(before.channels));
    }
    // The one request is the initial load. The rollback uses the list held in memory and does not
    // ask the backend again.
    EXPECT_EQ(h.requests(favoritesPath()).size(), 1) << "a refusal starts no reload";
}

// The backend call is a toggle, so its effect depends on what the backend holds. The local list
// still has the favourite while the backend has lost it, and a tap meant to remove it therefore
// adds it. The notifier has to notice this from the reply, toggle once more to undo the add, and
// report failure.
TEST_F(FavoritesTest, ARemovalTheBackendTurnsIntoAnAddIsTakenBackAndFails) {
    h.addRow("live-1", "A", "101", "live", "News");
    routes().setVirtualFavorites(h.profileId, QJsonArray{virtualJson("v1", 0, {}, -1, "A", "101")});
    loadList();
    // Another device removed it meanwhile: the backend no longer has it.
    routes().setVirtualFavorites(h.profileId, QJsonArray{});
    const Channel live = Channel::fromJson(QJsonObject{{"id", "live-1"},
                                                       {"source_id", "A"},
                                                       {"name", "News"},
                                                       {"type", "live"},
                                                       {"xtream_id", 101},
                                                       {"created_at", "2026-01-01T00:00:00Z"}});
    // The match is by source and reference: the Xtream id 101 of this live channel becomes the
    // reference "101", which equals that of v1 in source A.
    ASSERT_TRUE(isChannelFavorite(listNow(), live));
    EXPECT_ANY_THROW(test::waitFor(ids().toggleChannel(live)));
    // The first request is the removal that became an add, the second takes the add back.
    EXPECT_EQ(h.requests(favoritesPath() + "/live-1").size(), 2);
    EXPECT_TRUE(routes().virtualFavorites(h.profileId).isEmpty()) << "no favourite was left added";
    // The stale entry leaves the list only after the failed call, so this waits for the list to
    // catch up with the backend.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !isChannelFavorite(listNow(), live); }, 5000));
}

TEST_F(FavoritesTest, IdTogglesFollowTheReplyAndReorderPutsTheWholeOrder) {
    // The channel is known to the backend but is not yet a favourite, so toggling it is an add.
    routes().addKnownChannel(favoriteChannelJson("plain", "live"));
    routes().setChannels(h.profileId, QJsonArray{favoriteChannelJson("c1", "live", {}, "fav-1"),
                                                 favoriteChannelJson("c2", "live", {}, "fav-2")});
    loadList();
    EXPECT_EQ(test::waitFor(h.container->future(favoriteIdsProvider)), (QSet<QString>{"c1", "c2"}));
    EXPECT_TRUE(test::waitFor(ids().toggle("plain")));
    EXPECT_TRUE(h.container->read(favoriteIdsProvider).value().contains("plain"));
    // A toggle by bare id has no channel to describe and sends no body, unlike toggleChannel,
    // which posts the identity.
    EXPECT_TRUE(h.requests(favoritesPath() + "/plain")[0].body.isEmpty());

    test::waitFor(ids().reorderByFavoriteId({"fav-2", "fav-1"}));
    const auto put = h.requests(favoritesPath() + "/reorder");
    ASSERT_EQ(put.size(), 1);
    // The ids are sent in exactly the order given, and the body names favourite ids, not channel
    // ids.
    EXPECT_EQ(put[0].json().object(), (QJsonObject{{"favorite_ids", QJsonArray{"fav-2", "fav-1"}}}));
    h.backend.injectFailure("PUT", "/profiles/{p}/favorites/reorder", InjectedFailure::status(500));
    // This variant is called with a channel id instead of a favourite id. The refused PUT must
    // surface as an exception here too.
    EXPECT_ANY_THROW(test::waitFor(ids().reorder({"c1"})));
}

TEST_F(FavoritesTest, RemovingLiveGroupRefsSendsOneToggleEachAndNothingForNone) {
    routes().setVirtualFavorites(h.profileId, QJsonArray{virtualJson("v1", 0, {}, -1, "A", "101"),
                                                         virtualJson("v2", 0, {}, -2, "B", "201")});
    loadList();
    test::waitFor(ids().removeLiveFavoriteRefs("live-1", {}));
    EXPECT_TRUE(h.requests(favoritesPath() + "/live-1").isEmpty());
    // Each pair is the reference first and the source second, the reverse of the argument order in
    // virtualJson.
    auto removing = ids().removeLiveFavoriteRefs("live-1", {{"101", "A"}, {"201", "B"}});
    EXPECT_TRUE(listNow().virtualFavorites.isEmpty()) << "both disappear at once";
    test::waitFor(removing);
    const auto sent = h.requests(favoritesPath() + "/live-1");
    ASSERT_EQ(sent.size(), 2);
    // Requests follow the order of the pairs, so the second one is for source B. Both go to the
    // path of the same channel id, and only the body tells them apart.
    EXPECT_EQ(sent[1].json().object(), (QJsonObject{{"source_id", "B"}, {"source_local_ref", "201"}}));
    EXPECT_TRUE(routes().virtualFavorites(h.profileId).isEmpty());
}

// The order of preference depends on the type. A live channel takes the Xtream id, then the
// stream, then the guide id; a film takes the guide id, then the Xtream id, then the stream.
// Without a source there is no reference, whatever else is known, since a reference only has
// meaning within its source.
TEST(FavoriteRules, SourceLocalReferences) {
    struct Case {
        const char* name;
        QString type;
        QString sourceId;
        std::optional<qint64> xtreamId;
        QString stream;
        QString tvg;
        std::optional<QString> ref;
    };
    const std::vector<Case> cases = {
        {"live with only a guide id", "live", "A", {}, {}, "tvg.1", "tvg.1"},
        {"live with Xtream id and guide id", "live", "A", 5, "http://s/5", "tvg.1", "5"},
        {"live with a stream and a guide id", "live", "A", {}, "http://s/5", "tvg.1", "http://s/5"},
        {"film with guide id and Xtream id", "movie", "A", 5, "http://s/5", "tvg.1", "tvg.1"},
        {"film with Xtream id and stream", "movie", "A", 5, "http://s/5", {}, "5"},
        {"film with only a stream", "movie", "A", {}, "http://s/5", {}, "http://s/5"},
        {"no source", "live", "", 5, "http://s/5", "tvg.1", std::nullopt},
        {"nothing to name it by", "live", "A", {}, {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Channel::Details details;
        details.xtreamId = c.xtreamId;
        // An empty text in the table stands for "no guide id", so the field is left unset and not
        // filled with an empty string.
        if (!c.tvg.isEmpty())
            details.tvgId = c.tvg;
        const Channel channel("id", c.sourceId, "N", c.stream, c.type, QDateTime(), details);
        EXPECT_EQ(channelSourceLocalRef(channel), c.ref);
    }
}

// Channels and virtual favourites share one scale. Here the positions are -1 and 3, the lowest is
// -1, and the next is -2. Channel "b" has no position and does not affect the result.
TEST(FavoriteRules, NextPositionIsBelowEveryOtherAndMinusOneWhenEmpty) {
    EXPECT_EQ(nextFavoritePosition(FavoritesList()), -1);
    FavoritesList list;
    Channel::Details placed;
    placed.favoritePosition = -1;
    list.channels = {Channel("a", "A", "a", {}, "live", QDateTime(), placed),
                     Channel("b", "A", "b", {}, "live", QDateTime())};
    list.virtualFavorites = {VirtualFavorite("v", 5, "movie", std::nullopt, std::nullopt, 3)};
    EXPECT_EQ(nextFavoritePosition(list), -2);
}

TEST(FavoriteRules, HomeRowsPutPlaceholdersLastAndShowALiveIdOnce) {
    const auto at = [](const QString& id, const QString& type, std::optional<qint64> position) {
        Channel::Details details;
        details.favoritePosition = position;
        return Channel(id, "A", id, {}, type, QDateTime(), details);
    };
    // The second argument names channel ids to leave out, so "shadowed" is missing from the live
    // row even though its position 0 would have put it first.
    FavoritesByType byType =
        favoritesByType({at("m1", "movie", 5), at("l1", "live", 2), at("shadowed", "live", 0)}, {"shadowed"});
    EXPECT_EQ(idsOf(byType.live), QStringList{"l1"});
    const HomeFavoritesByType rows = homeFavoritesByType(
        byType, {at("coming_soon_9", "movie", -10), at("m2", "movie", -1), at("m3", "movie", std::nullopt),
                 at("l1", "live", -5), at("l2", "live", 1)});
    // Films sort by position, -1 then 5, with the unplaced m3 after them. The coming-soon card
    // goes last in spite of its -10.
    EXPECT_EQ(idsOf(rows.movies), (QStringList{"m2", "m1", "m3", "coming_soon_9"}));
    // The id l1 comes twice, at 2 and at -5. The entry already in byType wins, so l1 stays at 2
    // and follows l2 at 1; had the later one won, l1 would be first.
    EXPECT_EQ(idsOf(rows.live), (QStringList{"l2", "l1"}));
}

}  // namespace
}  // namespace tavix
