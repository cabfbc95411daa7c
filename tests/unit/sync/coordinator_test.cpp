/*
 * Exercises the permit semaphore by itself and then the coordinator that runs syncs under it. The
 * coordinator tests start several syncOne calls before awaiting one of them, so the runs overlap,
 * and test::waitFor then brings them to an end one by one. A run is keyed by its source: a call
 * for a source already under way joins that run and shares its result or its error. The harness's
 * event list and the backend's request log show afterwards which runs took place and in what
 * order.
 */
#include <gtest/gtest.h>

#include "core/sync/fifo_semaphore.h"
#include "core/sync/sync_coordinator.h"
#include "models/sync_failure.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using fakes::FakeResponse;
using test::SyncHarness;

// A sync fetches these credentials once, so the number of GETs on this path tells how many syncs
// really ran for a source.
QString credentialsPath(const SyncHarness& h, const QString& source) {
    return "/profiles/" + h.profileId + "/sources/" + source + "/credentials";
}

TEST(FifoSemaphore, PermitsPassToWaitersInArrivalOrder) {
    FifoSemaphore semaphore(2);
    QStringList order;
    auto holder = [&](QString name) -> QCoro::Task<void> {
        auto acquire = semaphore.acquire();
        co_await acquire;
        order << name;
    };
    // A QCoro task runs up to its first suspension as soon as it is called, so a and b take the
    // two permits here and c and d queue up before the first check.
    auto a = holder("a");
    auto b = holder("b");
    auto c = holder("c");
    auto d = holder("d");
    EXPECT_EQ(order, (QStringList{"a", "b"}));
    EXPECT_EQ(semaphore.inUse(), 2);
    EXPECT_EQ(semaphore.waiting(), 2);
    // The freed permit goes straight to c, the oldest waiter, so two stay in use. Four acquires
    // need four releases before the count is back at 0.
    semaphore.release();
    test::waitFor(c);
    EXPECT_EQ(order, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(semaphore.inUse(), 2);
    semaphore.release();
    test::waitFor(d);
    semaphore.release();
    semaphore.release();
    EXPECT_EQ(semaphore.inUse(), 0);
    EXPECT_EQ(semaphore.waiting(), 0);
}

TEST(SyncCoordinator, ThreeRunAtOnceTheFourthWaitsAndARepeatJoins) {
    SyncHarness h({.seed = 31, .films = 8, .liveChannels = 4, .series = 2, .categoriesPerKind = 2});
    const QString a = h.addXtreamSource("A");
    const QString b = h.addXtreamSource("B");
    const QString c = h.addXtreamSource("C");
    const QString d = h.addXtreamSource("D");
    SyncCoordinator coordinator(h.engine);

    auto runA = coordinator.syncOne(a, std::nullopt, h.profileId);
    auto runB = coordinator.syncOne(b, std::nullopt, h.profileId);
    auto runC = coordinator.syncOne(c, std::nullopt, h.profileId);
    auto runD = coordinator.syncOne(d, std::nullopt, h.profileId);
    // A second request for A while it runs: joins, with a token that must not matter.
    CancelToken ignored;
    auto joinA = coordinator.syncOne(a, ignored, h.profileId);
    ignored.cancel();

    EXPECT_EQ(coordinator.permits().inUse(), 3);
    EXPECT_EQ(coordinator.permits().waiting(), 1);
    // Waiting for a permit already counts as syncing, though D has sent no event yet.
    EXPECT_TRUE(coordinator.isSyncing(d));
    EXPECT_TRUE(h.eventsOf(d).isEmpty());

    const SyncResult resultA = test::waitFor(runA);
    const SyncResult joined = test::waitFor(joinA);
    EXPECT_EQ(joined, resultA);
    test::waitFor(runB);
    test::waitFor(runC);
    test::waitFor(runD);

    // D started only after one of the first three had completed.
    int firstComplete = -1;
    int dStart = -1;
    for (int i = 0; i < h.events.size(); ++i) {
        if (firstComplete < 0 && h.events[i].phase == SyncPhase::Complete)
            firstComplete = i;
        if (dStart < 0 && h.events[i].sourceId == d)
            dStart = i;
    }
    EXPECT_GT(dStart, firstComplete);
    // Without a Complete event firstComplete would stay -1, and a dStart of 0 would pass the check
    // above.
    EXPECT_GE(firstComplete, 0);
    EXPECT_EQ(h.backend->requestCount("GET", credentialsPath(h, a)), 1);
    EXPECT_FALSE(coordinator.isSyncing(a));
    EXPECT_EQ(coordinator.permits().inUse(), 0);

    // Once ended, a new request starts a new sync.
    test::waitFor(coordinator.syncOne(a, std::nullopt, h.profileId));
    EXPECT_EQ(h.backend->requestCount("GET", credentialsPath(h, a)), 2);
}

TEST(SyncCoordinator, JoinedCallersShareTheErrorAndAFailureFreesItsPermit) {
    SyncHarness h({.seed = 33, .films = 6, .liveChannels = 3, .series = 2, .categoriesPerKind = 2});
    // The failing source has a panel of its own: on a shared panel the injected
    // answer went to whichever source asked first, not always to this one.
    fakes::FakeXtreamPanel badPanel(test::kPanelUser, test::kPanelPass,
                                    {.seed = 34, .films = 2, .liveChannels = 1});
    ASSERT_TRUE(badPanel.start());
    badPanel.injectAction(QStringLiteral("get_vod_streams"),
                          {FakeResponse::json(QJsonObject{{"error", "banned"}})});
    const QString bad = h.addSource(QJsonObject{{"xtream_host", badPanel.host()},
                                                {"xtream_username", test::kPanelUser},
                                                {"xtream_password", test::kPanelPass},
                                                {"source_type", "xtream"},
                                                {"name", "Bad"}});
    const QString good[3] = {h.addXtreamSource("G1"), h.addXtreamSource("G2"), h.addXtreamSource("G3")};
    SyncCoordinator coordinator(h.engine);

    auto first = coordinator.syncOne(bad, std::nullopt, h.profileId);
    auto second = coordinator.syncOne(bad, std::nullopt, h.profileId);
    // The two calls for the bad source share one permit, G1 and G2 take the other two, and G3 has
    // to wait for one to come free.
    auto g1 = coordinator.syncOne(good[0], std::nullopt, h.profileId);
    auto g2 = coordinator.syncOne(good[1], std::nullopt, h.profileId);
    auto g3 = coordinator.syncOne(good[2], std::nullopt, h.profileId);

    // Kept as exception_ptr because two of them compare equal only when they refer to the same
    // exception object, so equal texts would not be enough.
    std::exception_ptr firstError;
    std::exception_ptr secondError;
    try {
        test::waitFor(first);
    } catch (const SyncFailure&) {
        firstError = std::current_exception();
    }
    try {
        test::waitFor(second);
    } catch (const SyncFailure&) {
        secondError = std::current_exception();
    }
    // The same error object reaches both callers.
    ASSERT_TRUE(firstError);
    EXPECT_TRUE(firstError == secondError);
    test::waitFor(g1);
    test::waitFor(g2);
    test::waitFor(g3);
    EXPECT_EQ(coordinator.permits().inUse(), 0);
}

TEST(SyncCoordinator, CancellingTheFirstCallerCancelsTheJoinedOnes) {
    SyncHarness h({.seed = 35, .films = 6, .liveChannels = 3, .series = 2, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    // The hanging answer keeps the sync from finishing before the cancel reaches it.
    h.panel->injectAction(QStringLiteral("get_vod_streams"), {FakeResponse::hanging()});
    SyncCoordinator coordinator(h.engine);
    CancelToken cancel;
    // The token is taken by copy: the harness's server outlives it and may
    // still see a request while it shuts down.
    QObject::connect(&h.panel->server(), &fakes::FakeHttpServer::requestReceived,
                     [cancel](const fakes::RecordedRequest&) { cancel.cancel(); });

    auto first = coordinator.syncOne(source, cancel, h.profileId);
    // This caller brings no token, yet it fails as well, because the run obeys the token of the
    // caller that started it.
    auto joined = coordinator.syncOne(source, std::nullopt, h.profileId);
    EXPECT_THROW(test::waitFor(first), RequestError);
    EXPECT_THROW(test::waitFor(joined), RequestError);
    EXPECT_EQ(coordinator.permits().inUse(), 0);
}

}  // namespace
}  // namespace tavix
