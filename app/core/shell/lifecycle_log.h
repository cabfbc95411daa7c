#pragma once

#include <QString>
#include <Qt>

namespace tavix {

class AppLogger;

// The name a lifecycle state has in the app log: resumed, inactive, hidden
// or paused.
QString lifecycleStateName(Qt::ApplicationState state);

// "Lifecycle: <name>", an info entry tagged "app".
void logLifecycleChange(AppLogger& logger, Qt::ApplicationState state);

// The warning entry tagged "app" written when the system is short of memory,
// before the decoded images are let go.
void logMemoryPressure(AppLogger& logger);

}  // namespace tavix
