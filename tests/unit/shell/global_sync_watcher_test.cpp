/*
 * Checks on virtual time when the watcher polls the source list, when only its slower heartbeat
 * runs, and when the end of a sync reloads the catalogue views. A test sets the answer for the
 * next source load, starts the watcher on the harness container and moves the clock, which fires
 * the timers; it then compares the load count and the recorded reloads. The record is static, so
 * the fixture clears it before each test. A changed answer reaches the watcher through a new load,
 * made by a timer or by invalidating the provider.
 */
#include <gtest/gtest.h>

#include "providers/shell/global_sync_watcher.h"
#include "providers/source_providers.h"
#include "shell_harness.h"

namespace tavix {
namespace {

using test::ShellHarness;
using namespace std::chrono_literals;

// The catalogue views a finished sync reloads, as their features register
// them; each reload is written down by name.
QStringList& reloads() {
    // Static, because the callbacks registered below belong to no fixture and may stay registered
    // after their test has ended.
    static QStringList list;
    return list;
}

void registerRecordingHolders() {
    reloads().clear();
    // Asking the watcher for the names keeps this in step with its list: a holder added there is
    // recorded without a change here.
    for (const QString& name : GlobalSyncWatcher::holdersAfterCompletion())
        registerCatalogueHolder(name, [name](ProviderContainer&) { reloads() << name; });
}

// Reload passes: the number of times the first holder of the list was reloaded.
int reloadPasses() {
    return static_cast<int>(reloads().count(QStringLiteral("catalogueProvider")));
}

struct WatcherFixture : ::testing::Test {
    void SetUp() override {
        registerRecordingHolders();
        // No profile: the freshness check (a process-wide service) stays out of it.
        h.profileId.reset();
        router = h.makeRouter(QStringLiteral("/home"));
    }
    void TearDown() override { watcher.reset(); }

    void startWatching() {
        watcher = std::make_unique<GlobalSyncWatcher>(*h.container, router);
        // The first source load may still be pending after construction; without settling, the
        // checks would see a watcher that has no list yet.
        ShellHarness::settle();
    }
    // Changes only what the next load returns; a list the container has already loaded stays as it
    // is until a poll or an invalidate computes it again.
    void setSources(QList<Source> sources) { h.sources = std::move(sources); }

    ShellHarness h;
    std::shared_ptr<Router> router;
    std::unique_ptr<GlobalSyncWatcher> watcher;
};

TEST_F(WatcherFixture, PollsEveryTwoSecondsWhileASyncRunsAndOnlyTheHeartbeatOtherwise) {
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    startWatching();
    ASSERT_EQ(h.sourceLoads, 1);
    EXPECT_TRUE(watcher->isPolling());
    EXPECT_TRUE(watcher->isHeartbeatRunning());

    h.advance(2s);
    EXPECT_EQ(h.sourceLoads, 2);
    h.advance(2s);
    EXPECT_EQ(h.sourceLoads, 3);

    // The sync ends: the next poll sees it and the polling stops.
    setSources({test::makeSource(QStringLiteral("a"))});
    h.advance(2s);
    EXPECT_EQ(h.sourceLoads, 4);
    EXPECT_FALSE(watcher->isPolling());
    // The clock stands at 6 s; 50 s more gives 56 s, short of the heartbeat, and the 4 s after
    // that reach 60 s exactly.
    h.advance(50s);
    EXPECT_EQ(h.sourceLoads, 4) << "no poll without a running sync";
    // 60 s after the start the heartbeat reloads the list.
    h.advance(4s);
    EXPECT_EQ(h.sourceLoads, 5);
    h.advance(60s);
    EXPECT_EQ(h.sourceLoads, 6);
}

TEST_F(WatcherFixture, AnInactiveSourceOrAStaleReportDoesNotPoll) {
    const QDateTime now = h.clock->now();
    struct Case {
        const char* name;
        Source source;
    };
    const QList<Case> cases{
        {"inactive source",
         test::makeSource(QStringLiteral("a"), QJsonObject{{QStringLiteral("is_active"), false},
                                                           {QStringLiteral("content_sync_in_progress"), true},
                                                           {QStringLiteral("sync_updated_at"),
                                                            now.toUTC().toString(Qt::ISODate)}})},
        {"progress 11 minutes old", test::syncingSource(QStringLiteral("a"), now.addSecs(-11 * 60))},
        {"flag without progress time",
         test::makeSource(QStringLiteral("a"), QJsonObject{{QStringLiteral("live_sync_in_progress"), true}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setSources({c.source});
        // The cases share one container, which would otherwise hand the new watcher the list of
        // the case before.
        h.container->invalidate(sourcesProvider);
        startWatching();
        EXPECT_FALSE(watcher->isPolling());
        EXPECT_TRUE(watcher->isHeartbeatRunning());
        // startWatching builds the new watcher before the assignment drops the old one, so without
        // this reset two would exist for a moment.
        watcher.reset();
    }
    // A live sync with fresh progress does count.
    setSources({test::makeSource(
        QStringLiteral("a"),
        QJsonObject{{QStringLiteral("live_sync_in_progress"), true},
                    {QStringLiteral("sync_updated_at"), now.toUTC().toString(Qt::ISODate)}})});
    h.container->invalidate(sourcesProvider);
    startWatching();
    EXPECT_TRUE(watcher->isPolling());
}

TEST_F(WatcherFixture, AFinishedSyncReloadsTheCatalogueViewsInOrder) {
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    startWatching();
    EXPECT_TRUE(reloads().isEmpty());

    setSources({test::makeSource(QStringLiteral("a"))});
    h.advance(2s);
    EXPECT_EQ(reloads(), GlobalSyncWatcher::holdersAfterCompletion());
    EXPECT_EQ(reloads().first(), QStringLiteral("catalogueProvider"));
    EXPECT_EQ(reloads().last(), QStringLiteral("recommendationsForTypeProvider(series)"));

    // Later passes without a running sync reload nothing more.
    h.advance(60s);
    EXPECT_EQ(reloadPasses(), 1);
}

// Pins the age limit from both sides: a stamp 9 min old still counts as running, one 9 min + 62 s
// = 10 min 2 s old does not. The source answer stays the same throughout, so age alone ends the
// sync.
TEST_F(WatcherFixture, ProgressGoingStaleCountsAsTheEndOfTheSync) {
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    startWatching();
    ASSERT_TRUE(watcher->isPolling());
    // The backend keeps reporting the flag, but the progress stamp stops moving.
    h.advance(9min);
    EXPECT_TRUE(watcher->isPolling());
    EXPECT_EQ(reloadPasses(), 0);
    h.advance(62s);
    EXPECT_FALSE(watcher->isPolling());
    EXPECT_EQ(reloadPasses(), 1);
}

// Timeline: the first completion is seen at 2 s, the second at 4 s, the third at 12 s. The second
// falls within the window and is dropped, not postponed, since a late reload during the 6 s
// advance would bring the final count to 3.
TEST_F(WatcherFixture, CompletionsWithinFiveSecondsReloadTheViewsOnce) {
    const Source idle = test::makeSource(QStringLiteral("a"));
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    startWatching();

    // First completion.
    setSources({idle});
    h.advance(2s);
    ASSERT_EQ(reloadPasses(), 1);

    // A second sync starts and ends 3 s after the first completion.
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    // Polling stopped with the first completion, so the next load would wait for the heartbeat;
    // the invalidate brings in the new sync with no time passing.
    h.container->invalidate(sourcesProvider);
    ShellHarness::settle();
    ASSERT_TRUE(watcher->isPolling());
    setSources({idle});
    h.advance(2s);
    EXPECT_EQ(reloadPasses(), 1) << "second completion 2 s after the first";

    // A third one well after the window is handled again.
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    h.container->invalidate(sourcesProvider);
    ShellHarness::settle();
    h.advance(6s);
    setSources({idle});
    h.advance(2s);
    EXPECT_EQ(reloadPasses(), 2);
}

TEST_F(WatcherFixture, HiddenRoutesStopBothTimersAndContentPagesStartThemAgain) {
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    startWatching();
    ASSERT_TRUE(watcher->isPolling());

    router->go(QStringLiteral("/profiles?manual=1"));
    ShellHarness::settle();
    EXPECT_FALSE(watcher->isWatching());
    EXPECT_FALSE(watcher->isPolling());
    EXPECT_FALSE(watcher->isHeartbeatRunning());
    const int loads = h.sourceLoads;
    h.advance(120s);
    EXPECT_EQ(h.sourceLoads, loads) << "nothing polls on the profile page";

    router->go(QStringLiteral("/home"));
    ShellHarness::settle();
    EXPECT_TRUE(watcher->isWatching());
    EXPECT_TRUE(watcher->isHeartbeatRunning());
}

// The check is static and needs no fixture. An empty path counts as a visible page.
TEST(GlobalSyncWatcher, HiddenRoutesAreAPrefixTest) {
    const QList<QPair<QString, bool>> cases{
        {QStringLiteral("/disclaimer"), true},
        {QStringLiteral("/login"), true},
        {QStringLiteral("/tv-login"), true},
        {QStringLiteral("/link-device"), true},
        {QStringLiteral("/profiles"), true},
        {QStringLiteral("/onboarding/profile"), true},
        {QStringLiteral("/player"), true},
        {QStringLiteral("/home"), false},
        {QStringLiteral("/settings/add-source"), false},
        {QStringLiteral("/search"), false},
        {QString(), false},
    };
    for (const auto& [path, hidden] : cases)
        EXPECT_EQ(GlobalSyncWatcher::isHiddenRoute(path), hidden) << path.toStdString();
}

// The watcher keeps its syncing flag through playback; comparing that flag with the loaded list
// afterwards is how it can tell that a sync ended meanwhile.
TEST_F(WatcherFixture, ASyncEndingDuringPlaybackIsHandledWhenPlaybackEnds) {
    setSources({test::syncingSource(QStringLiteral("a"), h.clock->now())});
    startWatching();
    ASSERT_TRUE(watcher->wasSyncing());

    watcher->setPlayerActive(true);
    EXPECT_FALSE(watcher->isPolling());
    EXPECT_FALSE(watcher->isHeartbeatRunning());
    setSources({test::makeSource(QStringLiteral("a"))});
    h.advance(5min);
    EXPECT_EQ(reloadPasses(), 0);
    EXPECT_TRUE(watcher->wasSyncing()) << "kept while inactive";

    // The list reloaded meanwhile (another screen); playback ends.
    h.container->invalidate(sourcesProvider);
    ShellHarness::settle();
    watcher->setPlayerActive(false);
    ShellHarness::settle();
    EXPECT_EQ(reloadPasses(), 1);
    EXPECT_FALSE(watcher->wasSyncing());
    EXPECT_TRUE(watcher->isHeartbeatRunning());
}

}  // namespace
}  // namespace tavix
