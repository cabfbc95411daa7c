/*
 * Drives a CatalogueFreshnessService through successive source lists and checks when it refreshes.
 * The service keeps a profile id, a version sum and the known active ids between checks, so each
 * test first runs a check that sets the baseline and then one that differs from it. The hooks
 * write every step into one shared list, which lets the tests compare order as well as number.
 * Tests that need a blocked or failing refresh replace the cache-clearing hook.
 */
#include <gtest/gtest.h>
#include <QStringList>

#include "core/sources/catalogue_freshness_service.h"
#include "core/sources/one_shot_event.h"
#include "source_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::makeSource;

// With no version the key is left out of the JSON altogether instead of being written as zero,
// which is how a source without a catalogue version is modelled.
Source source(const QString& id, std::optional<qint64> version, bool active = true) {
    QJsonObject fields{{QStringLiteral("is_active"), active}};
    if (version)
        fields.insert(QStringLiteral("catalog_version"), *version);
    return makeSource(id, fields);
}

// Records what one check did: cache clears, invalidations, re-evaluations.
class FreshnessTest : public ::testing::Test {
protected:
    CatalogueFreshnessService::ViewHooks hooks() {
        CatalogueFreshnessService::ViewHooks h;
        h.isViewAlive = [this] { return viewAlive; };
        h.clearResponseCache = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("clear");
            co_return;
        };
        // The middle invalidation throws on purpose: "catalogue" can only appear in the list if
        // the service carries on after a failing one.
        h.invalidations = {[this] { calls << QStringLiteral("sources"); },
                           [this] {
                               calls << QStringLiteral("failing");
                               throw std::runtime_error("holder gone");
                           },
                           [this] { calls << QStringLiteral("catalogue"); }};
        h.reevaluateBootSync = [this] { calls << QStringLiteral("reevaluate"); };
        return h;
    }

    void check(const QString& profile, const QList<Source>& list) {
        test::waitFor(service.checkForExternalSync(hooks(), profile, list));
    }

    // The clear is the step to count, because it still runs when the view is gone and the
    // invalidations are skipped.
    int refreshes() const { return static_cast<int>(calls.count(QStringLiteral("clear"))); }

    CatalogueFreshnessService service;
    QStringList calls;
    bool viewAlive = true;
};

TEST_F(FreshnessTest, FirstCheckAndProfileSwitchOnlyBaseline) {
    check(QStringLiteral("p1"), {source(QStringLiteral("a"), 3)});
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(service.baselineVersionSum(), 3);
    // Everything differs from the first check, yet a new profile only sets the baseline anew: 9 +
    // 1 = 10.
    check(QStringLiteral("p2"), {source(QStringLiteral("b"), 9), source(QStringLiteral("c"), 1)});
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(service.baselineProfileId(), QStringLiteral("p2"));
    EXPECT_EQ(service.baselineVersionSum(), 10);
}

TEST_F(FreshnessTest, NewActiveSourceRefreshesOnceAndReevaluates) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 3), source(QStringLiteral("b"), 2, false)});
    // b is switched on; without a version it leaves the sum as it was.
    calls.clear();
    check(QStringLiteral("p"),
          {source(QStringLiteral("a"), 3), source(QStringLiteral("b"), std::nullopt, true)});
    // The whole list is compared, so the order is fixed too: the boot sync is re-evaluated before
    // the cache is cleared, and the invalidations come last.
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("reevaluate"), QStringLiteral("clear"), QStringLiteral("sources"),
                           QStringLiteral("failing"), QStringLiteral("catalogue")}));
    calls.clear();
    check(QStringLiteral("p"),
          {source(QStringLiteral("a"), 3), source(QStringLiteral("b"), std::nullopt, true)});
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FreshnessTest, RisingSumRefreshesAndTheBaselineNeverDecreases) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 5), source(QStringLiteral("b"), 4)});
    // b is removed (sum 5 < 9), then a rises by less than b had: still below.
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 5)});
    // 8 is more than the 5 seen last but less than the baseline of 9, so nothing is refreshed
    // until the sum reaches 10 below.
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 8)});
    EXPECT_EQ(refreshes(), 0);
    EXPECT_EQ(service.baselineVersionSum(), 9);
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 10)});
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(service.baselineVersionSum(), 10);
}

TEST_F(FreshnessTest, ListWithoutVersionsLeavesTheBaseline) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 7)});
    check(QStringLiteral("p"), {source(QStringLiteral("a"), std::nullopt)});
    EXPECT_EQ(service.baselineVersionSum(), 7);
    EXPECT_EQ(refreshes(), 0);
}

TEST_F(FreshnessTest, NewSourceAndRisingSumRefreshTwice) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 1)});
    // b triggers both rules at once: its id is new and the sum goes from 1 to 5. Each rule
    // refreshes, but only the new id re-evaluates the boot sync.
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 1), source(QStringLiteral("b"), 4)});
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(calls.count(QStringLiteral("reevaluate")), 1);
}

TEST_F(FreshnessTest, ViewLeavingStopsTheInvalidations) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 1)});
    viewAlive = false;
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 2)});
    EXPECT_EQ(calls, (QStringList{QStringLiteral("clear")}));
    EXPECT_FALSE(service.isRefreshing());
}

TEST_F(FreshnessTest, OverlappingCheckSkipsItsRefreshButUpdatesIdsAndBaseline) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 1)});
    // The first refresh waits inside the cache clear until released.
    OneShotEvent release;
    auto slow = hooks();
    // The lambda holds release by reference, so the event has to outlive the first check.
    slow.clearResponseCache = [&]() -> QCoro::Task<void> {
        calls << QStringLiteral("clear");
        co_await release;
    };
    // Not awaited here: the check runs up to the blocked clear and returns, leaving the service
    // marked as refreshing.
    auto first = service.checkForExternalSync(slow, QStringLiteral("p"), {source(QStringLiteral("a"), 2)});
    EXPECT_TRUE(service.isRefreshing());
    // The second check has a new id and a higher sum, 5 + 1 = 6, and finishes while the first is
    // still blocked.
    test::waitFor(service.checkForExternalSync(
        hooks(), QStringLiteral("p"), {source(QStringLiteral("a"), 5), source(QStringLiteral("n"), 1)}));
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(service.baselineVersionSum(), 6);
    EXPECT_TRUE(service.knownActiveIds().contains(QStringLiteral("n")));
    release.fire();
    test::waitFor(first);
    EXPECT_FALSE(service.isRefreshing());
}

TEST_F(FreshnessTest, ResetBaselineKeepsKnownIdsButRebaselines) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 1)});
    service.resetBaseline();
    EXPECT_TRUE(service.knownActiveIds().contains(QStringLiteral("a")));
    // A new id and a jump from 1 to 51 would both refresh normally. After the reset this check
    // only takes a new baseline.
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 50), source(QStringLiteral("b"), 1)});
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(service.baselineVersionSum(), 51);
}

TEST_F(FreshnessTest, FailingRefreshClearsTheMarkAndReachesTheCaller) {
    check(QStringLiteral("p"), {source(QStringLiteral("a"), 1)});
    auto failing = hooks();
    failing.clearResponseCache = []() -> QCoro::Task<void> {
        throw std::runtime_error("disk gone");
        // The unreachable co_return makes the lambda a coroutine, so the exception is stored in
        // the task and surfaces when the task is awaited.
        co_return;
    };
    EXPECT_THROW(test::waitFor(service.checkForExternalSync(failing, QStringLiteral("p"),
                                                            {source(QStringLiteral("a"), 2)})),
                 std::runtime_error);
    EXPECT_FALSE(service.isRefreshing());
}

}  // namespace
}  // namespace tavix
