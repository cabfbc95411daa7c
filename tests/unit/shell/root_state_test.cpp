/*
 * Exercises the root state from start to dispose: the six-hourly guide refresh, the steps run on
 * return to the foreground, the values the banners read, the offline queue after a reconnection
 * and the delayed maintenance. A test starts the root on the harness container, feeds it outside
 * events such as a clock advance, an application state or a connectivity change, and reads harness
 * counters or a step log. A guide pass takes what is loaded at that moment and does not wait, so
 * profile and sources must be loaded before it.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "base/async/spawn.h"
#include "core/database_maintenance_service.h"
#include "core/offline/mutation_replay_service.h"
#include "providers/auth_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/shell/root_state.h"
#include "providers/source_providers.h"
#include "shell_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::ShellHarness;
using namespace std::chrono_literals;

struct RootFixture : ::testing::Test {
    // Left to member order, the subscriptions would be destroyed before the root; here they close
    // after it, so the root goes while the values it reads are still held.
    void TearDown() override {
        state.reset();
        keepSources.close();
        keepProfile.close();
    }

    void startRoot(const QString& location = QStringLiteral("/home")) {
        router = h.makeRouter(location);
        state = std::make_unique<RootState>(*h.container, router);
        state->start();
        ShellHarness::settle();
    }
    // Loads the profile and the source list, and keeps them as a screen would.
    void loadProfileAndSources() {
        keepSources = h.container->listen(sourcesProvider, [] {});
        keepProfile = h.container->listen(currentProfileProvider, [] {});
        test::waitFor(h.container->future(sourcesProvider));
        test::waitFor(h.container->future(currentProfileProvider));
    }

    ShellHarness h;
    std::shared_ptr<Router> router;
    std::unique_ptr<RootState> state;
    ProviderSubscription keepSources;
    ProviderSubscription keepProfile;
};

// b is inactive, so a pass covers a and c: two entries after the first tick and 2 + 2 = 4 after
// the second.
TEST_F(RootFixture, GuideTimerRefreshesTheActiveSourcesEverySixHoursWithForce) {
    h.sources = {test::makeSource(QStringLiteral("a")),
                 test::makeSource(QStringLiteral("b"), QJsonObject{{QStringLiteral("is_active"), false}}),
                 test::makeSource(QStringLiteral("c"))};
    loadProfileAndSources();
    startRoot();
    ASSERT_TRUE(state->isGuideTimerActive());

    h.advance(6h - 1s);
    EXPECT_TRUE(h.guideRefreshes.isEmpty()) << "the first tick is six hours after the start";
    h.advance(1s);
    EXPECT_EQ(h.guideRefreshes, (QStringList{QStringLiteral("a forced"), QStringLiteral("c forced")}));
    h.advance(6h);
    EXPECT_EQ(h.guideRefreshes.size(), 4);

    state->dispose();
    EXPECT_FALSE(state->isGuideTimerActive());
    h.advance(6h);
    EXPECT_EQ(h.guideRefreshes.size(), 4) << "no tick after dispose";
}

TEST_F(RootFixture, AGuidePassWithoutProfileOrLoadedSourcesDoesNothing) {
    h.sources = {test::makeSource(QStringLiteral("a"))};
    // A profile, but a source list that has not arrived.
    h.holdSources = true;
    // holdSources is read when the list is computed, so it has to be set before anything asks for
    // the list.
    keepProfile = h.container->listen(currentProfileProvider, [] {});
    test::waitFor(h.container->future(currentProfileProvider));
    startRoot();
    // The wait is part of the check: a pass that waited for the held list would not finish.
    test::waitFor(state->refreshGuidesForActiveSources(true));
    EXPECT_TRUE(h.guideRefreshes.isEmpty());

    // Sources loaded, but the profile holder failed.
    h.holdSources = false;
    h.profileId.reset();
    // Clearing the id has no effect until the holder computes again, which this forces. The second
    // invalidate replaces the held load with one that is answered.
    h.container->invalidate(currentProfileProvider);
    h.container->invalidate(sourcesProvider);
    keepSources = h.container->listen(sourcesProvider, [] {});
    test::waitFor(h.container->future(sourcesProvider));
    ShellHarness::settle();
    test::waitFor(state->refreshGuidesForActiveSources(true));
    EXPECT_TRUE(h.guideRefreshes.isEmpty());
}

// The harness writes its entry before calling the hook, so the failed refresh of a is listed; the
// absence of b shows that sources are refreshed one after another and that the first failure ends
// the pass.
TEST_F(RootFixture, AFailingGuideRefreshEndsThePassQuietly) {
    h.sources = {test::makeSource(QStringLiteral("a")), test::makeSource(QStringLiteral("b"))};
    h.onGuideRefresh = [](const QString& sourceId) {
        if (sourceId == QLatin1String("a"))
            throw std::runtime_error("guide host down");
    };
    loadProfileAndSources();
    startRoot();
    EXPECT_NO_THROW(test::waitFor(state->refreshGuidesForActiveSources(false)));
    EXPECT_EQ(h.guideRefreshes, QStringList{QStringLiteral("a unforced")});
}

// The container's own steps, each writing its name down before it runs.
ForegroundSteps recorded(ForegroundSteps steps, QStringList& log) {
    // Holds the log by reference, so the log must outlive every call of the steps. An empty step
    // is logged and then skipped, which lets a default ForegroundSteps show the order without
    // doing any work.
    auto wrap = [&log](const char* name, std::function<void()> step) {
        return [&log, name, step] {
            log << QString::fromLatin1(name);
            if (step)
                step();
        };
    };
    // Names are matched to steps by position, so this list must follow the field order of
    // ForegroundSteps.
    return ForegroundSteps{
        wrap("systemUi", steps.requestSystemUiMode),
        wrap("token", steps.refreshTokenIfNeeded),
        wrap("sources", steps.reloadSources),
        wrap("history", steps.reloadWatchHistory),
        wrap("guides", steps.refreshGuides),
        wrap("live", steps.reloadLiveCatalogues),
        wrap("announcement", steps.refreshAnnouncement),
        wrap("drain", steps.drainOfflineQueue),
    };
}

QStringList& reloadedHolders() {
    static QStringList list;
    return list;
}

TEST_F(RootFixture, ReturningToTheForegroundRunsTheStepsInOrder) {
    reloadedHolders().clear();
    for (const QString& name : watchHistoryHolders() + liveCatalogueHolders())
        registerCatalogueHolder(name, [name](ProviderContainer&) { reloadedHolders() << name; });
    h.sources = {test::makeSource(QStringLiteral("a"))};
    loadProfileAndSources();
    startRoot();
    QStringList log;
    state->setForegroundSteps(recorded(
        foregroundSteps(*h.container,
                        [this] { spawn(state->refreshGuidesForActiveSources(false), QStringLiteral("t")); }),
        log));
    // The start has already caused loads, so the checks below compare with counts taken here
    // instead of zero.
    const int loadsBefore = h.sourceLoads;
    const int announcementsBefore = h.backend.requestCount("GET", QStringLiteral("/announcement"));

    // The window being active at start is no return.
    state->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(log.isEmpty());

    state->applicationStateChanged(Qt::ApplicationInactive);
    state->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_TRUE(log.isEmpty()) << "leaving the foreground does nothing";
    state->applicationStateChanged(Qt::ApplicationActive);
    // The log is complete at once, since the steps are started before the call returns; the work
    // they begin, such as the announcement request, ends later and needs waitUntil.
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("systemUi"), QStringLiteral("token"), QStringLiteral("sources"),
                           QStringLiteral("history"), QStringLiteral("guides"), QStringLiteral("live"),
                           QStringLiteral("announcement"), QStringLiteral("drain")}));
    EXPECT_EQ(reloadedHolders(), watchHistoryHolders() + liveCatalogueHolders());
    ASSERT_TRUE(ShellHarness::waitUntil([&] {
        return h.backend.requestCount("GET", QStringLiteral("/announcement")) > announcementsBefore;
    }));
    EXPECT_GT(h.sourceLoads, loadsBefore);
    EXPECT_EQ(h.guideRefreshes, QStringList{QStringLiteral("a unforced")});
}

// Of the eight steps only systemUi is left out, which gives 7 entries with token first.
TEST_F(RootFixture, ReturningWhileThePlayerIsOpenLeavesTheSystemUiAloneButReloadsTheRest) {
    startRoot(QStringLiteral("/player?title=x"));
    QStringList log;
    ForegroundSteps steps;
    state->setForegroundSteps(recorded(steps, log));
    state->applicationStateChanged(Qt::ApplicationSuspended);
    state->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_FALSE(log.contains(QStringLiteral("systemUi")));
    EXPECT_EQ(log.size(), 7);
    EXPECT_EQ(log.first(), QStringLiteral("token"));
}

TEST_F(RootFixture, AFailingForegroundStepDoesNotHoldUpTheOthers) {
    startRoot();
    QStringList log;
    ForegroundSteps steps;
    // The wrapper logs before it runs a step, so the throwing one is counted too: 8 entries, and
    // drain at the end proves that the run went on.
    steps.reloadSources = [] { throw std::runtime_error("no list"); };
    state->setForegroundSteps(recorded(steps, log));
    state->resumed();
    EXPECT_EQ(log.size(), 8);
    EXPECT_EQ(log.last(), QStringLiteral("drain"));
}

TEST_F(RootFixture, PlaybackEndRestoresTheBannerValuesAtOnce) {
    startRoot();
    EXPECT_FALSE(state->playerActive());
    EXPECT_EQ(h.bootSyncRuns, 1) << "the boot sync starts while no player is active";
    // Created after the start, so it counts just the two changes made through the lifecycle
    // tracker; the route changes come after its size is read.
    QSignalSpy activity(state.get(), &RootState::playerActiveChanged);

    h.connectivity->set(false);
    EXPECT_FALSE(state->online());

    h.lifecycle.setPlayerActive(true);
    EXPECT_TRUE(state->playerActive());
    EXPECT_TRUE(state->online()) << "counts as online while a player is active";

    h.lifecycle.setPlayerActive(false);
    EXPECT_FALSE(state->playerActive()) << "banners come back as soon as playback ends";
    EXPECT_FALSE(state->online());
    EXPECT_EQ(activity.size(), 2);

    // The player's own page counts as player-active before the screen reports.
    router->go(QStringLiteral("/player"));
    EXPECT_TRUE(state->playerActive());
    EXPECT_EQ(state->location(), QStringLiteral("/player"));
    router->go(QStringLiteral("/home"));
    EXPECT_FALSE(state->playerActive());
}

// The test monitor calls its listeners on each set, changed or not, so the root itself must
// remember the last value and drain only when offline turns to online.
TEST_F(RootFixture, ComingBackOnlineDrainsTheOfflineQueueOnce) {
    startRoot();
    QStringList log;
    ForegroundSteps steps;
    state->setForegroundSteps(recorded(steps, log));

    h.connectivity->set(true);
    EXPECT_TRUE(log.isEmpty()) << "online to online is no reconnection";
    h.connectivity->set(false);
    EXPECT_TRUE(log.isEmpty());
    h.connectivity->set(true);
    EXPECT_EQ(log, QStringList{QStringLiteral("drain")});
    h.connectivity->set(true);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(RootFixture, StartStartsTheReplayerAndSchedulesMaintenanceThirtySecondsLater) {
    startRoot();
    EXPECT_TRUE(h.container->read(mutationReplayServiceProvider)->isStarted());
    ASSERT_NE(state->maintenance(), nullptr);
    EXPECT_TRUE(state->maintenance()->isScheduled());
    // 29 s leaves the job pending; one more second makes 30, and it is no longer scheduled.
    h.advance(29s);
    EXPECT_TRUE(state->maintenance()->isScheduled());
    h.advance(1s);
    EXPECT_FALSE(state->maintenance()->isScheduled());
}

TEST_F(RootFixture, DisposeCancelsThePendingMaintenance) {
    startRoot();
    // The maintenance service stays reachable after dispose, which lets the test ask whether its
    // job was cancelled.
    state->dispose();
    EXPECT_FALSE(state->maintenance()->isScheduled());
    EXPECT_FALSE(state->isGuideTimerActive());
}

}  // namespace
}  // namespace tavix
