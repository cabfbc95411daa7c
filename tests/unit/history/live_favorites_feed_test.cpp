// The live favourites feed: the displayed list (shadowed and repeated ids),
// what a new order sends (favourite ids only when every channel maps to one,
// other favourites after the live ones, placeholders last), the working
// order's life, and the save over the real favourites holders and the fake
// backend, with its failure shown as a snack bar.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTest>
#include <memory>

#include "core/favorites/live_favorites.h"
#include "core/live/live_favorites_feed_model.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "history_harness.h"
#include "l10n/translations.h"
#include "providers/favorite_providers.h"
#include "providers/live_catalogue_view_models.h"
#include "providers/shell_providers.h"
#include "wait_for.h"

namespace tavix {
namespace live_favorites_feed_test {

using fakes::InjectedFailure;

Channel channel(const QString& id, const QString& type = QStringLiteral("live"),
                std::function<void(Channel::Details&)> edit = {},
                const QString& sourceId = QStringLiteral("S")) {
    Channel::Details details;
    if (edit)
        edit(details);
    return Channel(id, sourceId, QStringLiteral("Name ") + id, QStringLiteral("http://s/") + id, type,
                   QDateTime::fromSecsSinceEpoch(0), details);
}

QStringList idsOf(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& c : channels)
        ids << c.id();
    return ids;
}

TEST(LiveFavoritesList, ShadowedAndRepeatedIds) {
    const QList<Channel> favorites = {channel("old"), channel("a"), channel("film", "movie"), channel("a"),
                                      channel("b")};
    const QList<Channel> synthesized = {channel("v1"), channel("b"), channel("vs", "series"), channel("old")};
    EXPECT_EQ(idsOf(displayedLiveFavorites(favorites, synthesized, {"old"})),
              (QStringList{"a", "b", "v1", "old"}))
        << "a shadowed legacy favourite only comes back through its synthesised channel";
    EXPECT_EQ(idsOf(displayedLiveFavorites(favorites, synthesized, {})),
              (QStringList{"old", "a", "b", "v1"}));
}

TEST(LiveFavoritesReorder, WhatASaveSends) {
    FavoritesList current;
    current.channels = {channel("l1"), channel("coming_soon_9", "movie"), channel("m1", "movie"),
                        channel("l2")};
    current.favoriteIdByChannelId = {
        {"l1", "f-l1"}, {"l2", "f-l2"}, {"m1", "f-m1"}, {"coming_soon_9", "f-cs"}};
    current.virtualFavorites = {
        VirtualFavorite("v-tmdb-old", 42, "movie", std::nullopt, std::nullopt, 0),
        VirtualFavorite("v-tmdb", 42, "movie", std::nullopt, std::nullopt, 1),
        VirtualFavorite("v-ref-tvg", 0, "", QStringLiteral("S"), QStringLiteral("tvg.7"), 2),
        VirtualFavorite("v-ref-xt", 0, "", QStringLiteral("S"), QStringLiteral("77"), 3),
        VirtualFavorite("v-ref-url", 0, "", QStringLiteral("S"), QStringLiteral("http://s/u1"), 4),
    };
    const Channel byOwnVirtualId =
        channel("syn-1", "live", [](Channel::Details& d) { d.virtualFavoriteId = QStringLiteral("v-own"); });
    const Channel byTmdb = channel("tm", "movie", [](Channel::Details& d) { d.tmdbId = 42; });
    const Channel byTvg =
        channel("t1", "live", [](Channel::Details& d) { d.tvgId = QStringLiteral("tvg.7"); });
    const Channel byXtream = channel("x1", "live", [](Channel::Details& d) { d.xtreamId = 77; });
    const Channel byUrl = channel("u1");
    const Channel unmappable = channel("lost");
    const Channel otherSource = channel(
        "t2", "live", [](Channel::Details& d) { d.tvgId = QStringLiteral("tvg.7"); }, QStringLiteral("T"));

    struct Case {
        const char* name;
        QList<Channel> order;
        bool withList;
        FavoritesReorderRequest expected;
    };
    const std::vector<Case> cases = {
        {"every channel maps: favourite ids, others after the live ones, placeholders last",
         {channel("l2"), channel("l1")},
         true,
         {true, {"f-l2", "f-l1", "f-m1", "f-cs"}}},
        {"each rule of the mapping",
         {byOwnVirtualId, byTmdb, byTvg, byXtream, byUrl},
         true,
         {true, {"v-own", "v-tmdb", "v-ref-tvg", "v-ref-xt", "v-ref-url", "f-m1", "f-cs"}}},
        {"one unmappable channel: the whole order as channel ids",
         {channel("l1"), unmappable, channel("l2")},
         true,
         {false, {"l1", "lost", "l2", "m1", "coming_soon_9"}}},
        {"a reference of another source does not match",
         {otherSource},
         true,
         {false, {"t2", "m1", "coming_soon_9"}}},
        {"no loaded list: only the live order, nothing maps by listed id",
         {channel("coming_soon_1"), channel("l1")},
         false,
         {false, {"l1", "coming_soon_1"}}},
    };
    for (const Case& c : cases) {
        const auto request = liveFavoritesReorderRequest(
            c.order, c.withList ? std::optional<FavoritesList>(current) : std::nullopt);
        EXPECT_EQ(request.byFavoriteId, c.expected.byFavoriteId) << c.name;
        EXPECT_EQ(request.ids, c.expected.ids) << c.name;
    }
}

// The feed over stand-in holders.
class LiveFavoritesFeedRules : public testing::Test {
protected:
    void SetUp() override { installTranslations(QStringLiteral("en")); }

    std::unique_ptr<LiveFavoritesFeedModel> make() {
        LiveFavoritesFeedDependencies deps;
        deps.favorites = [this] { return favorites; };
        deps.reorderByFavoriteId = [this](QStringList ids) -> QCoro::Task<void> {
            sent << QStringLiteral("favorite_ids:") + ids.join(',');
            if (failSave)
                throw std::runtime_error("refused");
            co_return;
        };
        deps.reorderByChannelId = [this](QStringList ids) -> QCoro::Task<void> {
            sent << QStringLiteral("channel_ids:") + ids.join(',');
            co_return;
        };
        deps.reloadFavorites = [this] { ++reloads; };
        deps.showSnack = [this](QString text) { snacks << text; };
        return std::make_unique<LiveFavoritesFeedModel>(std::move(deps));
    }

    void setList(QList<Channel> channels) {
        FavoritesList list;
        list.channels = std::move(channels);
        for (const Channel& c : list.channels)
            list.favoriteIdByChannelId.insert(c.id(), QStringLiteral("f-") + c.id());
        favorites = AsyncValue<FavoritesList>::data(list);
    }

    AsyncValue<FavoritesList> favorites = AsyncValue<FavoritesList>::loading();
    bool failSave = false;
    QStringList sent;
    QStringList snacks;
    int reloads = 0;
};

TEST_F(LiveFavoritesFeedRules, TheWorkingOrderChangesOnlyByTheUsersMoves) {
    setList({channel("a"), channel("b"), channel("c")});
    auto feed = make();
    EXPECT_EQ(feed->status(), "list");
    feed->setReorderMode(true);
    feed->move(0, 2);
    // A change of the favourites meanwhile does not reach the order.
    setList({channel("c"), channel("a"), channel("b"), channel("d")});
    feed->refresh();
    ASSERT_TRUE(feed->workingOrder());
    EXPECT_EQ(idsOf(*feed->workingOrder()), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(feed->channels().size(), 3);
    feed->move(5, 0);
    feed->move(-1, 0);
    EXPECT_EQ(idsOf(*feed->workingOrder()), (QStringList{"b", "c", "a"}));

    feed->setReorderMode(false);
    EXPECT_FALSE(feed->workingOrder());
    EXPECT_EQ(sent, (QStringList{"favorite_ids:f-b,f-c,f-a"}));
    EXPECT_EQ(reloads, 1) << "the favourites load again after the save";
    EXPECT_EQ(idsOf(feed->displayed()), (QStringList{"c", "a", "b", "d"})) << "the last loaded order meanwhile";
}

TEST_F(LiveFavoritesFeedRules, AnEmptyListInReorderModeSendsNothing) {
    setList({channel("film", "movie")});
    auto feed = make();
    feed->setReorderMode(true);
    EXPECT_EQ(feed->status(), "empty");
    feed->setReorderMode(false);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(reloads, 0);
}

TEST_F(LiveFavoritesFeedRules, AFailingSaveShowsTheSnackBarOnlyWhileTheFeedExists) {
    setList({channel("a"), channel("b")});
    failSave = true;
    auto feed = make();
    feed->setReorderMode(true);
    feed->move(1, 0);
    feed->setReorderMode(false);
    EXPECT_EQ(snacks, (QStringList{"Failed to reorder favorites"}));
    EXPECT_EQ(reloads, 0) << "nothing reloads after a refusal";
    EXPECT_EQ(idsOf(feed->displayed()), (QStringList{"a", "b"})) << "the order from before reorder mode";
}

TEST_F(LiveFavoritesFeedRules, LoadingAndErrorStates) {
    auto feed = make();
    EXPECT_EQ(feed->status(), "loading");
    favorites = AsyncValue<FavoritesList>::error(nullptr, QStringLiteral("down"));
    feed->refresh();
    EXPECT_EQ(feed->status(), "error");
    feed->retry();
    EXPECT_EQ(reloads, 1);
}

// The feed over the real favourites holders and the fake backend.
class LiveFavoritesFeedHolders : public testing::Test {
protected:
    void SetUp() override {
        installTranslations(QStringLiteral("en"));
        h.makeContainer();
    }

    QString reorderPath() const { return QStringLiteral("/profiles/%1/favorites/reorder").arg(h.profileId); }
    static QJsonObject favourite(const QString& id, const QString& type, const QString& favoriteId = {}) {
        QJsonObject json = test::channelJson(id, type);
        if (!favoriteId.isEmpty())
            json.insert("favorite_id", favoriteId);
        return json;
    }
    LiveFavoritesFeedModel* feedWithList() {
        auto* feed = makeLiveFavoritesFeedModel(*h.container, QStringLiteral("en"), &owner);
        EXPECT_TRUE(QTest::qWaitFor([feed] { return feed->status() == QLatin1String("list"); }, 10000));
        return feed;
    }

    test::HistoryHarness h;
    QObject owner;
};

TEST_F(LiveFavoritesFeedHolders, SavesFavouriteIdsOrChannelIdsAndReportsARefusal) {
    h.backend.favorites().setChannels(
        h.profileId, QJsonArray{favourite("l1", "live", "fav-l1"), favourite("m1", "movie", "fav-m1"),
                                favourite("l2", "live", "fav-l2")});
    auto* feed = feedWithList();
    EXPECT_EQ(idsOf(feed->displayed()), (QStringList{"l1", "l2"}));
    feed->setReorderMode(true);
    feed->move(1, 0);
    feed->setReorderMode(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.requests(reorderPath()).size() == 1; }, 10000));
    EXPECT_EQ(h.requests(reorderPath())[0].json().object(),
              (QJsonObject{{"favorite_ids", QJsonArray{"fav-l2", "fav-l1", "fav-m1"}}}));

    // A legacy favourite without a favourite id: the whole order by channel id.
    h.backend.favorites().setChannels(
        h.profileId, QJsonArray{favourite("l1", "live", "fav-l1"), favourite("old", "live")});
    h.container->invalidate(favoritesListProvider);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return feed->displayed().size() == 2 && feed->displayed()[1].id() == "old"; }, 10000));
    feed->setReorderMode(true);
    feed->move(1, 0);
    feed->setReorderMode(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.requests(reorderPath()).size() == 2; }, 10000));
    EXPECT_EQ(h.requests(reorderPath())[1].json().object(),
              (QJsonObject{{"channel_ids", QJsonArray{"old", "l1"}}}));

    h.backend.injectFailure("PUT", "/profiles/{p}/favorites/reorder", InjectedFailure::status(500));
    const auto snackBar = h.container->read(snackBarServiceProvider);
    feed->setReorderMode(true);
    feed->move(1, 0);
    feed->setReorderMode(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return snackBar->showing(); }, 10000));
    EXPECT_EQ(snackBar->text(), "Failed to reorder favorites");
}

}  // namespace live_favorites_feed_test
}  // namespace tavix
