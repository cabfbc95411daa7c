/*
 * Runs the history providers against a fake backend and checks what they request, what they expose
 * and when they recompute. Each test builds a container through the harness, arranges replies on
 * the fake routes, then reads providers and compares ids or recorded requests. A provider keeps
 * its result until it is invalidated or something it depends on changes, so a new reply on the
 * routes has no effect by itself. Where timing matters, a OneShotEvent holds back the boot sync,
 * and settle gives pending work a chance to run before the test asserts that nothing happened.
 */
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QTest>

#include "fakes/backend/fake_history_routes.h"
#include "history_harness.h"
#include "providers/database_providers.h"
#include "providers/history_providers.h"
#include "providers/source_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

using fakes::InjectedFailure;
using test::channelJson;
using test::historyRow;

QStringList providedIds(const QList<WatchHistoryItem>& items) {
    QStringList ids;
    for (const auto& it : items)
        ids << it.channel().id();
    return ids;
}

// GoogleTest creates a new fixture object for each test, so harness, backend and container start
// fresh. Each test has to call makeContainer before it touches the container, because overrides
// are passed in at that point.
class HistoryProvidersTest : public ::testing::Test {
protected:
    // Waits on the provider's future, which suits lists expected to load; error cases go through
    // settled instead, where the failure comes back as a state to inspect.
    QList<WatchHistoryItem> load(const Provider<QList<WatchHistoryItem>>& holder) {
        return test::waitFor(h.container->future(holder));
    }
    // The holder's state once its current computation has ended.
    template <typename T>
    AsyncValue<T> settled(const Provider<T>& holder) {
        // The subscription lives until the function returns, so the holder has a listener during
        // the whole wait.
        const auto keep = h.container->listen(holder, [] {});
        // qWaitFor keeps the event loop turning while it polls, which the HTTP reply needs to
        // arrive. After 5000 ms the expectation fails, but the state is still returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !h.container->read(holder).isLoading(); }, 5000));
        return h.container->read(holder);
    }

    test::HistoryHarness h;
};

TEST_F(HistoryProvidersTest, LoadsBothListsOverHttpWithVirtualRowsInRowOrder) {
    h.makeContainer();
    // The two local rows differ in their source: virtual rows may match through source A, while
    // the row from source B must not be picked up.
    h.addRow(QStringLiteral("local-7"), QStringLiteral("A"), QStringLiteral("ref-7"), QStringLiteral("movie"),
             QStringLiteral("Seven"));
    h.addRow(QStringLiteral("other-8"), QStringLiteral("B"), QStringLiteral("ref-8"), QStringLiteral("movie"),
             QStringLiteral("Eight"));
    // The cached detail gives the virtual series 1399 its channel. The film with id 5 has neither
    // a cache entry nor a local row, so it is dropped from both lists.
    test::waitFor(h.container->read(localDetailCacheRepositoryProvider)
                      ->putJson(1399, QStringLiteral("series"), QJsonObject{{"title", "Alpha"}}));

    // Both virtual rows that survive share this time, between film at 09:00 and news at 07:00, so
    // their relative order can come only from the reply.
    const QString sameTime = QStringLiteral("2026-02-01T08:00:00Z");
    h.routes().setHistory(
        h.profileId,
        QJsonArray{historyRow("film", "movie", 603, 50, 100, "2026-02-01T09:00:00Z"),
                   historyRow("news", "live", std::nullopt, 11, 0, "2026-02-01T07:00:00Z"),
                   historyRow("done", "movie", 604, 99, 100, "2026-02-01T06:00:00Z")},
        QJsonArray{
            QJsonObject{{"tmdb_id", 1399},
                        {"content_type", "series"},
                        {"watched_at", sameTime},
                        {"watched_episode_count", 2}},
            QJsonObject{{"tmdb_id", 5}, {"content_type", "movie"}, {"watched_at", sameTime}},  // unknown
            QJsonObject{{"source_id", "A"},
                        {"source_local_ref", "ref-7"},
                        {"content_type", "movie"},
                        {"progress_seconds", 40},
                        {"duration_seconds", 100},
                        {"watched_at", sameTime}},
            // Another profile's source is not followed.
            QJsonObject{{"source_id", "B"},
                        {"source_local_ref", "ref-8"},
                        {"content_type", "movie"},
                        {"watched_at", sameTime}},
        });

    EXPECT_EQ(providedIds(load(watchHistoryProvider)),
              (QStringList{"film", "tmdb:1399", "local-7", "news", "done"}));
    // Only "done" is missing here, at 99 of 100 seconds. The series has no position at all but
    // stays in, because two watched episodes without a known total count as in progress.
    EXPECT_EQ(providedIds(load(continueWatchingProvider)),
              (QStringList{"film", "tmdb:1399", "local-7", "news"}));

    // Each list sends its own request, recorded in the order of the two loads above. The whole
    // list is the one without a filter.
    const auto requests = h.requests(h.historyPath());
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].queryValue("v"), "2");
    EXPECT_FALSE(requests[0].query.hasQueryItem("filter"));
    EXPECT_EQ(requests[1].queryValue("v"), "2");
    EXPECT_EQ(requests[1].queryValue("filter"), "continue_watching");
}

TEST_F(HistoryProvidersTest, AFailedOrMalformedReplyPutsTheListIntoItsErrorState) {
    h.makeContainer();
    // Each case changes the fake backend from a callback, so the change happens inside the loop,
    // after the previous case has been cleaned up.
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"no items list",
         [&] {
             h.routes().setHistoryReply(h.profileId, QJsonObject{{"virtual_items", QJsonArray{}}});
         }},
        {"a reply that is a list", [&] { h.routes().setHistoryReply(h.profileId, QJsonArray{}); }},
        {"a position as text",
         [&] {
             QJsonObject row = historyRow("x", "movie", 1, 5, 10, "2026-02-01T09:00:00Z");
             // This replaces the number with a string of the same digits; text is refused and not
             // converted.
             row.insert("progress_seconds", "5");
             h.routes().setHistory(h.profileId, QJsonArray{row});
         }},
        {"a row without a watch time",
         [&] {
             QJsonObject row = historyRow("x", "movie", 1, 5, 10, "2026-02-01T09:00:00Z");
             row.remove("watched_at");
             h.routes().setHistory(h.profileId, QJsonArray{row});
         }},
        {"a server failure",
         [&] {
             // The reply itself is valid, so the injected status is the only possible cause of the
             // error state.
             h.routes().setHistory(h.profileId, QJsonArray{});
             h.backend.injectFailure("GET", "/profiles/{p}/history", InjectedFailure::status(500));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing has to come before arranging, because the server failure case injects its
        // failure while arranging and would lose it otherwise.
        h.backend.clearFailures();
        c.arrange();
        // Without this the provider would still hold the state of the previous case, and the new
        // reply would not be fetched.
        h.container->invalidate(watchHistoryProvider);
        const auto state = settled(watchHistoryProvider);
        EXPECT_TRUE(state.hasError());
    }
    h.backend.clearFailures();
    h.routes().setHistory(h.profileId,
                          QJsonArray{historyRow("x", "movie", 1, 5, 10, "2026-02-01T09:00:00Z")});
    // An error state is not final: once the reply is good again, invalidating is enough to get the
    // list back.
    h.container->invalidate(watchHistoryProvider);
    const auto state = settled(watchHistoryProvider);
    ASSERT_TRUE(isSettledRead(state));
    EXPECT_EQ(providedIds(state.value()), QStringList{"x"});
}

TEST_F(HistoryProvidersTest, DerivedHoldersAreEmptyUntilTheHistoryArrives) {
    h.makeContainer();
    h.routes().setHistory(h.profileId,
                          QJsonArray{historyRow("a", "movie", 603, 95, 100, "2026-02-01T09:00:00Z"),
                                     historyRow("b", "movie", 603, 20, 100, "2026-02-01T08:00:00Z"),
                                     historyRow("c", "series", 42, 30, 100, "2026-02-01T07:00:00Z")});
    // The derived holders give plain collections with no loading state, so a caller sees an empty
    // one until the history is there.
    EXPECT_TRUE(h.container->read(watchHistoryMapProvider).isEmpty());
    EXPECT_TRUE(h.container->read(recentlyWatchedProvider).isEmpty());
    const auto keep = h.container->listen(watchHistoryMapProvider, [] {});
    // Loading the history is the only step between the empty reads and the filled ones; the
    // derived holders are not invalidated by hand.
    load(watchHistoryProvider);

    const auto byId = h.container->read(watchHistoryMapProvider);
    EXPECT_EQ(QStringList(byId.keys()).size(), 2) << "b is the older copy of a's title";
    EXPECT_TRUE(byId.contains("a"));
    EXPECT_TRUE(byId.contains("c"));
    const auto byTitle = h.container->read(watchHistoryTmdbMapProvider);
    EXPECT_EQ(byTitle.constFind("603:movie")->channel().id(), "a");
    // Only a, at 95 of 100, is finished. c stands at 30, and b was folded away before this list
    // was derived.
    EXPECT_EQ(providedIds(h.container->read(recentlyWatchedProvider)), QStringList{"a"});
}

TEST_F(HistoryProvidersTest, TheListsWaitForARunningBootSync) {
    // The event is shared between the test and the override, so it stays valid for as long as
    // either of them holds it.
    auto finished = std::make_shared<OneShotEvent>();
    h.makeContainer({
        bootSyncCompletedProvider.overrideWithValue(false),
        bootSyncTriggerProvider.overrideWith([finished](Ref&) -> QCoro::Task<bool> {
            co_await *finished;
            co_return true;
        }),
    });
    const auto keep = h.container->listen(watchHistoryProvider, [] {});
    // The pause gives a premature request time to show up; without it the two checks below would
    // pass trivially.
    test::HistoryHarness::settle();
    EXPECT_TRUE(h.container->read(watchHistoryProvider).isLoading());
    EXPECT_TRUE(h.requests(h.historyPath()).isEmpty()) << "no backend read before the boot sync ends";
    finished->fire();
    load(watchHistoryProvider);
    // Exactly one request also shows that the end of the sync does not trigger a second load.
    EXPECT_EQ(h.requests(h.historyPath()).size(), 1);
}

TEST_F(HistoryProvidersTest, ItemProgressNamesTheItemAndFollowsTheRevision) {
    h.makeContainer();
    h.addRow(QStringLiteral("row-1"), QStringLiteral("A"), QStringLiteral("ref-1"), QStringLiteral("movie"),
             QStringLiteral("Matrix"), 603);
    // 130 of 100 seconds gives 1.3, so the fraction reaches the caller without being capped at 1.
    h.routes().setProgress(
        h.profileId, "row-1",
        QJsonObject{{"progress_seconds", 130}, {"duration_seconds", 100}, {"last_season", 1}});
    const auto progress = test::waitFor(h.container->future(channelProgressProvider("row-1")));
    EXPECT_DOUBLE_EQ(progress.progressPercent(), 1.3);
    EXPECT_EQ(progress.lastSeason(), 1);

    // The provider was given only the id row-1. The title, type and source in the query come from
    // the local row added above, so the backend can also match the item by those.
    const auto first = h.requests(h.historyPath() + "/row-1");
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].queryValue("tmdb_id"), "603");
    EXPECT_EQ(first[0].queryValue("content_type"), "movie");
    EXPECT_EQ(first[0].queryValue("source_id"), "A");
    EXPECT_EQ(first[0].queryValue("source_local_ref"), "ref-1");

    // A synthetic id without a row, read without a hint, goes out bare.
    test::waitFor(h.container->future(channelProgressProvider("tmdb:603")));
    const auto bare = h.requests(h.historyPath() + "/tmdb:603");
    ASSERT_EQ(bare.size(), 1);
    EXPECT_TRUE(bare[0].query.isEmpty());

    const auto keep = h.container->listen(channelProgressProvider("row-1"), [] {});
    // bump returns the value from before the increment, hence 0 and then 1.
    EXPECT_EQ(h.container->notifier(watchedEpisodesRevisionProvider).bump(), 0);
    EXPECT_EQ(h.container->notifier(watchedEpisodesRevisionProvider).bump(), 1);
    test::waitFor(h.container->future(channelProgressProvider("row-1")));
    // The lower bound is 2 because the two bumps may lead to one refetch or to two.
    EXPECT_GE(h.requests(h.historyPath() + "/row-1").size(), 2);
}

TEST_F(HistoryProvidersTest, AMalformedProgressRecordIsAnError) {
    h.makeContainer();
    h.routes().setProgress(h.profileId, "x",
                           QJsonObject{{"progress_seconds", 1.5}, {"duration_seconds", 10}});
    EXPECT_TRUE(settled(channelProgressProvider("x")).hasError());
}

TEST_F(HistoryProvidersTest, BatchKeysWithoutIdsAskNothingAndOthersGoOutUnchanged) {
    h.makeContainer();
    h.routes().setProgress(h.profileId, "a",
                           QJsonObject{{"progress_seconds", 95}, {"duration_seconds", 100}});
    h.routes().setProgress(h.profileId, "b", QJsonObject{{"progress_seconds", 5}, {"duration_seconds", 100}});
    const QString batchPath = h.historyPath() + "/batch";
    // Neither key contains an id: one is empty, the other has only separators. Both give an empty
    // result without reaching the backend.
    for (const QString& key : {QString(), QStringLiteral(",,")}) {
        EXPECT_TRUE(test::waitFor(h.container->future(batchProgressProvider(key))).isEmpty());
    }
    EXPECT_TRUE(h.requests(batchPath).isEmpty());

    // The empty slot between the commas stays in the query, yet the result holds just the two
    // named entries.
    const auto entries = test::waitFor(h.container->future(batchProgressProvider("a,,b")));
    const auto requests = h.requests(batchPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].queryValue("ids"), "a,,b");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries.constFind("a")->isCompleted());
    EXPECT_EQ(entries.constFind("b")->progressSeconds(), 5);
}

TEST_F(HistoryProvidersTest, WatchNextGetsEveryLoadedHistoryOnlyWhileNoPlayerIsActive) {
    // Holding back the boot sync keeps the history loading, which creates the stretch in which
    // nothing may be handed on.
    auto release = std::make_shared<OneShotEvent>();
    h.makeContainer({
        bootSyncCompletedProvider.overrideWithValue(false),
        bootSyncTriggerProvider.overrideWith([release](Ref&) -> QCoro::Task<bool> {
            co_await *release;
            co_return true;
        }),
    });
    h.routes().setHistory(h.profileId,
                          QJsonArray{historyRow("a", "movie", 1, 50, 100, "2026-02-01T09:00:00Z")});
    const auto keep = h.container->listen(watchNextSyncProvider, [] {});
    h.container->read(watchNextSyncProvider);
    test::HistoryHarness::settle();
    EXPECT_TRUE(h.watchNext->handed.isEmpty()) << "no history yet";

    release->fire();
    load(watchHistoryProvider);
    test::HistoryHarness::settle();
    ASSERT_FALSE(h.watchNext->handed.isEmpty());
    // Only the last hand-over is compared, since the number of hand-overs during loading is not
    // part of the rule.
    EXPECT_EQ(h.watchNext->handed.last(), QStringList{"a"});

    h.lifecycle.setPlayerActive(true);
    // The count is taken after the player becomes active, so a hand-over from before playback
    // cannot blur the comparison below.
    const auto before = h.watchNext->handed.size();
    h.routes().setHistory(h.profileId,
                          QJsonArray{historyRow("b", "movie", 2, 50, 100, "2026-02-01T10:00:00Z")});
    h.container->invalidate(watchHistoryProvider);
    // Playback holds back only the hand-over; the history itself still reloads and shows b.
    EXPECT_EQ(providedIds(load(watchHistoryProvider)), QStringList{"b"});
    test::HistoryHarness::settle();
    EXPECT_EQ(h.watchNext->handed.size(), before) << "nothing is handed on during playback";

    h.lifecycle.setPlayerActive(false);
    // A fresh load after playback is what delivers b here; the test does not rely on the skipped
    // list being sent later by itself.
    h.container->invalidate(watchHistoryProvider);
    load(watchHistoryProvider);
    test::HistoryHarness::settle();
    EXPECT_EQ(h.watchNext->handed.last(), QStringList{"b"});
}

}  // namespace
}  // namespace tavix
