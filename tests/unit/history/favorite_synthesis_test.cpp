/*
 * Checks how favorites that name a title or a source reference, instead of a stored channel,
 * become channels to show. The first test calls the synthesis directly with its own detail fetcher
 * and a clock it moves by hand, to pin order and concurrency. The others go through the providers:
 * they fill the local catalogue and the backend's favorites, then call synthesis() and read the
 * result or the home rows derived from it. Merging of live copies follows a state holder, so it
 * can be switched within one container.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "core/favorites/favorite_synthesis.h"
#include "fakes/backend/fake_favorite_routes.h"
#include "history_harness.h"
#include "providers/catalogue_providers.h"
#include "providers/database_providers.h"
#include "providers/favorite_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/live_merge_providers.h"
#include "providers/virtual_favorite_providers.h"
#include "wait_for.h"

using namespace std::chrono_literals;

namespace tavix {
namespace {

// Builds one of two forms, never both: a tmdbId above 0 gives a TMDB id with a content type, and 0
// gives a source id with that source's own reference.
QJsonObject synthesisVirtual(const QString& id, qint64 tmdbId, const QString& type, qint64 position,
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

QStringList synthesizedIds(const QList<Channel>& channels) {
    QStringList ids;
    for (const Channel& channel : channels)
        ids << channel.id();
    return ids;
}

class FavoriteSynthesisTest : public ::testing::Test {
protected:
    // The merge setting is stored before the container exists because the state holder takes its
    // first value from it. The override watches that holder, so a later set() reaches whatever
    // depends on merging.
    void makeContainer(bool merge, QSet<QString> hidden = {}) {
        h.sources = {test::makeSource("A"), test::makeSource("B")};
        m_mergeInitially = merge;
        h.makeContainer({liveAutoMergeProvider.overrideWith(
                             [this](Ref& ref) -> QCoro::Task<bool> { co_return ref.watch(m_merge); }),
                         profileLiveSourceIdsProvider.overrideWithValue(QStringList{"A", "B"}),
                         hiddenChannelIdsProvider.overrideWithValue(hidden)});
    }
    // The row's reference defaults to the Xtream id as text. Passing rowRef lets several rows
    // share one stream id and still differ in their references.
    void addLiveRow(const QString& id, const QString& sourceId, qint64 xtreamId, const QString& group,
                    const QString& rowRef = {}) {
        auto row = LocalChannelsCompanion::insert(
            id, sourceId, rowRef.isEmpty() ? QString::number(xtreamId) : rowRef, "live", id, id, 0);
        row.xtreamId = std::optional<qint64>(xtreamId);
        row.liveGroupKey = std::optional<QString>(group);
        const auto database = h.container->read(appDatabaseProvider);
        test::waitFor(database->insert(database->localChannels(), row));
    }
    // The order matters: the synthesis depends on the favorites list, so the list is loaded and
    // its effects settled first. Awaiting the synthesis at once could return a result built from
    // an older list.
    FavoriteSynthesis synthesis() {
        m_keep.push_back(h.container->listen(synthesizedVirtualFavoritesAsyncProvider, [] {}));
        test::waitFor(h.container->future(favoritesListProvider));
        h.settle();
        return test::waitFor(h.container->future(synthesizedVirtualFavoritesAsyncProvider));
    }
    QString detailPath(const QString& type, qint64 id) const {
        return QStringLiteral("/profiles/%1/detail/%2/%3").arg(h.profileId, type).arg(id);
    }

    // Before the harness: the container goes first.
    bool m_mergeInitially = true;
    StateProvider<bool> m_merge{"synthesisTestMerge", [this](Ref&) { return m_mergeInitially; }};
    test::HistoryHarness h;
    std::vector<ProviderSubscription> m_keep;
};

TEST_F(FavoriteSynthesisTest, NineTitlesResolveFourAtATimeAndKeepTheirListOrder) {
    makeContainer(true);
    FavoritesList list;
    for (qint64 id = 1; id <= 9; ++id)
        list.virtualFavorites.append(VirtualFavorite(QString::number(id), id, "movie", {}, {}, -id));
    int inFlight = 0;
    int mostInFlight = 0;
    int finished = 0;
    QList<int> finishedAtStart;
    FavoriteSynthesisInputs inputs;
    inputs.channels = h.container->read(localChannelRepositoryProvider);
    inputs.detailCache = h.container->read(localDetailCacheRepositoryProvider);
    inputs.epg = h.container->read(localEpgRepositoryProvider);
    inputs.clock = h.clock;
    inputs.scope.sourceIds = {"A", "B"};
    const auto clock = h.clock;
    inputs.fetchDetail = [&, clock](qint64 tmdbId, QString) -> QCoro::Task<QJsonObject> {
        // Notes how many fetches had ended when this one began, which shows how the requests are
        // grouped.
        finishedAtStart.append(finished);
        mostInFlight = std::max(mostInFlight, ++inFlight);
        // Later titles of a chunk answer first.
        auto sleeping = clock->sleep(std::chrono::milliseconds(20 - tmdbId));
        co_await sleeping;
        // Both counters are updated before the failure for title 3, so a failed fetch also counts
        // as ended and the wait for 9 can be met.
        --inFlight;
        ++finished;
        if (tmdbId == 3)
            throw std::runtime_error("timed out");
        co_return QJsonObject{{"title", QStringLiteral("Title %1").arg(tmdbId)}};
    };
    auto synthesizing = synthesizeVirtualFavorites(list, inputs);
    // The catalogue answers on its own thread; time moves on while it does.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The clock moves in small steps because a fetch begins sleeping only after the
            // catalogue lookups, at a moment the test can't know. A single large jump could come
            // before the sleep it is meant to end.
            h.clock->advance(1ms);
            return finished == 9;
        },
        10000));
    const FavoriteSynthesis result = test::waitFor(synthesizing);
    EXPECT_EQ(mostInFlight, 4);
    // Titles 1 to 4 start with 0 ended, 5 to 8 with 4 and title 9 with 8, so each chunk waits for
    // the whole one before it. Filling each free slot at once would give 1, 2 and 3 here as well.
    EXPECT_EQ(finishedAtStart, (QList<int>{0, 0, 0, 0, 4, 4, 4, 4, 8}));
    EXPECT_EQ(
        synthesizedIds(result.channels),
        (QStringList{"coming_soon_1", "coming_soon_2", "coming_soon_3", "coming_soon_4", "coming_soon_5",
                     "coming_soon_6", "coming_soon_7", "coming_soon_8", "coming_soon_9"}));
    EXPECT_EQ(result.channels[0].name(), "Title 1");
    EXPECT_EQ(result.channels[2].name(), "TMDB 3") << "a failed request leaves the bare placeholder";
    EXPECT_EQ(result.channels[8].favoritePosition(), -9);
    const auto cached = test::waitFor(inputs.detailCache->getJson(5, "movie"));
    ASSERT_TRUE(cached.has_value()) << "every answer is kept for the next synthesis";
    EXPECT_EQ(cached->value("title").toString(), "Title 5");
}

// Each title stops at a different step: 603 has a local row, 604 a cached detail, 605 gets a 404
// and falls back to a placeholder, and 606 is fetched.
TEST_F(FavoriteSynthesisTest, ALocalRowThenAFreshCacheThenOneRequestElseAPlaceholder) {
    makeContainer(true);
    h.addRow("film-603", "A", "r603", "movie", "Local Film", 603);
    test::waitFor(h.container->read(localDetailCacheRepositoryProvider)
                      ->putJson(604, "movie", QJsonObject{{"title", "Cached Film"}}));
    h.backend.route("GET", "/profiles/{p}/detail/{t}/{id}", [](const fakes::BackendRequest& request) {
        if (request.param("id") == "606")
            return fakes::FakeResponse::json(QJsonObject{{"title", "Fetched"}, {"overview", "About"}});
        return fakes::FakeBackend::error(404, "unknown title");
    });
    h.backend.favorites().setVirtualFavorites(
        h.profileId,
        QJsonArray{synthesisVirtual("v1", 603, "movie", -1), synthesisVirtual("v2", 604, "movie", -2),
                   synthesisVirtual("v3", 605, "movie", -3), synthesisVirtual("v4", 606, "movie", -4)});
    const FavoriteSynthesis result = synthesis();
    EXPECT_EQ(synthesizedIds(result.channels),
              (QStringList{"film-603", "coming_soon_604", "coming_soon_605", "coming_soon_606"}));
    EXPECT_EQ(result.channels[1].name(), "Cached Film");
    EXPECT_EQ(result.channels[2].name(), "TMDB 605");
    EXPECT_EQ(result.channels[3].name(), "Fetched");
    EXPECT_EQ(result.channels[3].tmdbOverview(), QStringLiteral("About"));
    EXPECT_TRUE(h.requests(detailPath("movie", 603)).isEmpty());
    EXPECT_TRUE(h.requests(detailPath("movie", 604)).isEmpty());
    // The 404 is not retried within the synthesis.
    EXPECT_EQ(h.requests(detailPath("movie", 605)).size(), 1);
    EXPECT_EQ(h.requests(detailPath("movie", 606)).size(), 1);

    // Placeholders sort after everything else on the home row.
    const HomeFavoritesByType rows = h.container->read(homeFavoritesByTypeProvider);
    EXPECT_EQ(rows.movies.first().id(), "film-603");
}

TEST_F(FavoriteSynthesisTest, LiveCopiesFoldIntoOneEntryPerGroupWhenMergingAndPerSourceWhenNot) {
    makeContainer(true);
    addLiveRow("news-a", "A", 1, "news");
    addLiveRow("news-b", "B", 2, "news");
    // The two favorites point at copies of the same channel in different sources, joined only by
    // the live group "news".
    h.backend.favorites().setVirtualFavorites(
        h.profileId,
        QJsonArray{synthesisVirtual("va", 0, {}, -1, "A", "1"), synthesisVirtual("vb", 0, {}, -2, "B", "2")});
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "merging" : "not merging");
        h.container->set(m_merge, merge);
        const FavoriteSynthesis result = synthesis();
        if (merge) {
            ASSERT_EQ(result.channels.size(), 1);
            EXPECT_EQ(result.channels[0].qualityVariantCount(), 2);
            // The merged entry keeps the id of the favorite that comes first, "va", and counts
            // both copies.
            EXPECT_EQ(result.channels[0].virtualFavoriteId(), QStringLiteral("va"));
        } else {
            EXPECT_EQ(synthesizedIds(result.channels), (QStringList{"news-a", "news-b"}));
        }
    }
}

// The old favorite has an id that no catalogue row uses, and its Xtream id 1 leads to "news-a".
// That row's group also holds "news-b", which is hidden and must not add to the copy count.
TEST_F(FavoriteSynthesisTest, ALegacyLiveFavoriteFoundByItsXtreamIdIsCoveredAndHiddenCopiesDrop) {
    makeContainer(true, {"news-b"});
    addLiveRow("news-a", "A", 1, "news");
    addLiveRow("news-b", "B", 2, "news");
    QJsonObject legacy = test::channelJson("legacy-news", "live");
    legacy.insert("xtream_id", 1);
    legacy.insert("favorite_position", -7);
    h.backend.favorites().setChannels(h.profileId, QJsonArray{legacy});
    const FavoriteSynthesis result = synthesis();
    EXPECT_EQ(result.coveredLegacyLiveIds, QSet<QString>{"legacy-news"});
    ASSERT_EQ(result.channels.size(), 1);
    EXPECT_EQ(result.channels[0].id(), "news-a");
    EXPECT_EQ(result.channels[0].qualityVariantCount(), 1) << "the hidden copy is not counted";
    // The entry takes over the position of the favorite it replaces, so the channel keeps its
    // place.
    EXPECT_EQ(result.channels[0].favoritePosition(), -7);
    h.settle();
    // A covered favorite leaves the plain live list; otherwise the home row would show the channel
    // twice, once as "legacy-news" and once as "news-a".
    EXPECT_TRUE(h.container->read(favoritesByTypeProvider).live.isEmpty());
    EXPECT_EQ(synthesizedIds(h.container->read(homeFavoritesByTypeProvider).live), QStringList{"news-a"});
}

TEST_F(FavoriteSynthesisTest, LiveGroupReferencesListEachSourceReferenceOnce) {
    makeContainer(false);
    // Three copies of one channel in source A that the panel lists under one stream id.
    addLiveRow("hd", "A", 5, "sport", "row-hd");
    addLiveRow("sd", "A", 5, "sport", "row-sd");
    addLiveRow("fhd", "A", 5, "sport", "row-fhd");
    addLiveRow("other-source", "B", 6, "sport");
    const auto refsOf = [&](const LiveGroupKey& key) {
        return test::waitFor(h.container->future(liveGroupVariantRefsProvider(key)));
    };
    // The three rows share stream id 5 in source A, so they collapse into a single reference.
    EXPECT_EQ(refsOf({"sport", "A"}), (QList<LiveGroupRef>{{"5", "A"}}));
    EXPECT_TRUE(refsOf({"sport", ""}).isEmpty()) << "without merging a source is needed";
    EXPECT_TRUE(refsOf({"", "A"}).isEmpty());
    h.container->set(m_merge, true);
    // With merging on, the group spans the sources, and B's stream 6 joins A's 5 although the key
    // names no source.
    EXPECT_EQ(refsOf({"sport", ""}), (QList<LiveGroupRef>{{"5", "A"}, {"6", "B"}}));
}

TEST_F(FavoriteSynthesisTest, RowsOfSourcesOutsideTheProfileAreNeverShown) {
    // The container is built here because the fixture's helper always sets up sources A and B, and
    // this profile may only have A.
    h.sources = {test::makeSource("A")};
    h.makeContainer({liveAutoMergeProvider.overrideWithValue(true),
                     profileLiveSourceIdsProvider.overrideWithValue(QStringList{"A"}),
                     hiddenChannelIdsProvider.overrideWithValue(QSet<QString>{})});
    // The row matches the favorite's source and reference exactly, so only the limit to the
    // profile's own sources can keep it out.
    h.addRow("elsewhere", "Z", "r1", "movie", "Other Profile Film");
    h.backend.favorites().setVirtualFavorites(h.profileId,
                                              QJsonArray{synthesisVirtual("v", 0, {}, -1, "Z", "r1")});
    EXPECT_TRUE(synthesis().channels.isEmpty());
}

}  // namespace
}  // namespace tavix
