/*
 * Runs a sync through the app's provider container. The clock, clients, database and repositories
 * are overridden with those of the harness, while the container builds the engine, the coordinator
 * and the progress stream itself. Events are counted twice, at the engine and at the stream, to
 * show the throttle between them. Then the engine provider is invalidated, and the old engine must
 * be disposed and silent.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "core/sync/sync_enrichment.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/sync_providers.h"
#include "sync_harness.h"

namespace tavix {
namespace {

using namespace std::chrono_literals;
using test::SyncHarness;

TEST(SyncProviders, OneEngineAndCoordinatorWithThrottledProgressAndDisposalOnRebuild) {
    SyncHarness h({.seed = 81, .films = 6, .liveChannels = 4, .series = 2, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    // Held by pointer so that the test can destroy the container while the harness and its
    // database are still alive.
    auto container = std::make_unique<ProviderContainer>(
        h.clock, std::vector<ProviderOverride>{
                     clockProvider.overrideWithValue(h.clock),
                     apiClientProvider.overrideWithValue(h.backendClient),
                     providerHttpClientProvider.overrideWithValue(h.providerClient),
                     appDatabaseProvider.overrideWithValue(h.database),
                     localChannelRepositoryProvider.overrideWithValue(h.channels),
                     localCategoryRepositoryProvider.overrideWithValue(h.categories),
                     localSourceSyncStateRepositoryProvider.overrideWithValue(h.syncStates),
                 });

    const auto engine = container->read(syncOrchestratorV3Provider);
    const auto coordinator = container->read(syncCoordinatorProvider);
    // The coordinator must use the very engine that other readers of the provider get; a second
    // one would emit progress the stream never sees.
    EXPECT_EQ(coordinator->engine(), engine);
    EXPECT_EQ(container->read(syncProgressStreamProvider), std::nullopt);
    int changes = 0;
    auto subscription = container->listen(syncProgressStreamProvider, [&] { ++changes; });
    // The engine's enrichment runs after each sync; the test waits for it.
    ASSERT_TRUE(engine->enrichment());
    // The spy is attached before the first sync, or a run that finished early would be missed.
    QSignalSpy enriched(engine->enrichment().get(), &SyncEnrichment::deferredFinished);
    int engineEvents = 0;
    // Connected to the engine itself, ahead of the throttle, so this count can be compared with
    // the number of changes in the stream.
    QObject::connect(engine.get(), &SyncOrchestratorV3::progress,
                     [&](const SyncProgressEvent&) { ++engineEvents; });

    test::waitFor(coordinator->syncOne(source, std::nullopt, h.profileId));
    // The whole sync happened at one virtual instant: one event passed at once,
    // the newest follows when the interval ends.
    EXPECT_GT(engineEvents, 5);
    EXPECT_EQ(changes, 1);
    // One interval releases the newest held event, which is Complete; those between it and the
    // first were replaced.
    h.clock->advance(SyncProgressThrottle::kInterval);
    ASSERT_TRUE(container->read(syncProgressStreamProvider).has_value());
    EXPECT_EQ(container->read(syncProgressStreamProvider)->phase, SyncPhase::Complete);
    EXPECT_EQ(changes, 2);

    // A rebuilt engine disposes of the old one, whose stream then stays silent.
    container->invalidate(syncOrchestratorV3Provider);
    EXPECT_TRUE(engine->isDisposed());
    EXPECT_NE(container->read(syncOrchestratorV3Provider), engine);
    const int before = engineEvents;
    // A disposed engine still brings this call to an end without throwing; what it withholds is
    // its progress events.
    test::waitFor(engine->syncSource(source, std::nullopt, h.profileId));
    EXPECT_EQ(engineEvents, before);
    // Two finishes are expected, one for each sync run on this engine. Waiting for both keeps
    // enrichment from running on into the teardown.
    ASSERT_TRUE(SyncHarness::waitUntil([&] { return enriched.size() == 2; }));
    // The listener refers to a local counter and goes first, then the container, and the harness
    // last as the scope ends.
    subscription.close();
    container.reset();
}

}  // namespace
}  // namespace tavix
