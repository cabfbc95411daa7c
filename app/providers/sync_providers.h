#pragma once

#include <memory>
#include <optional>

#include "base/state/providers.h"
#include "core/sync/sync_coordinator.h"
#include "core/sync/sync_orchestrator_v3.h"
#include "core/sync/sync_progress_throttle.h"
#include "models/sync_progress.h"

namespace tavix {

// The one sync engine of the run, with its enrichment; disposed (its progress
// stream closed) when a service it is built from changes.
extern const ValueProvider<std::shared_ptr<SyncOrchestratorV3>> syncOrchestratorV3Provider;
// The coordinator around the current engine: three permits, no sync in flight
// when (re)built.
extern const ValueProvider<std::shared_ptr<SyncCoordinator>> syncCoordinatorProvider;
// The engine's progress, throttled to about ten events a second.
extern const ValueProvider<std::shared_ptr<SyncProgressThrottle>> syncProgressThrottleProvider;
// The latest throttled progress event of any source; nothing before the first.
extern const ValueProvider<std::optional<SyncProgressEvent>> syncProgressStreamProvider;
// The version of TMDB-derived local data; 0 each time it is built.
extern const StateProvider<int> tmdbCacheVersionProvider;
// The share (0 to 1) of the active sources' films and series that carry a
// TMDB id; 1 when there is nothing to match.
extern const Provider<double> tmdbEnrichmentProgressProvider;
// The play-time TMDB check of one catalogue row for the container's current
// profile. Never throws.
QCoro::Task<bool> ensureTmdbValidated(ProviderContainer& container, QString channelId);

}  // namespace tavix
