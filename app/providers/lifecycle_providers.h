#pragma once

#include <memory>

#include "base/platform/platform_services.h"
#include "base/state/providers.h"
#include "core/lifecycle/app_lifecycle_tracker.h"
#include "core/lifecycle/bootstrap_state_notifier.h"
#include "core/lifecycle/v3_migration_service.h"

namespace tavix {

// The process's lifecycle tracker (tests give their own).
extern const ValueProvider<AppLifecycleTracker*> appLifecycleTrackerProvider;
// Whether a player is active; follows the tracker. Lives for the run.
extern const ValueProvider<bool> playerActivityProvider;

// The connectivity monitor the host registered, else one on Qt's network
// information (online when the platform has no backend for it).
extern const ValueProvider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider;
// Whether the device is online; follows the monitor. Lives for the run.
extern const ValueProvider<bool> connectivityProvider;

// Whether the signed-in account has any source (see checkHasSources).
extern const Provider<bool> hasSourcesProvider;

// The one-time removal of old cache folders, and the state of running it.
extern const ValueProvider<std::shared_ptr<V3MigrationService>> v3MigrationServiceProvider;
extern const NotifierProvider<BootstrapStateNotifier> bootstrapStateProvider;

}  // namespace tavix
