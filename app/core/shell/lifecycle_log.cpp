/*
 * Words the log entries for application state changes and memory pressure, leaving the logger to
 * the caller.
 */
#include "lifecycle_log.h"

#include "base/logging/app_logger.h"

namespace tavix {

QString lifecycleStateName(Qt::ApplicationState state) {
    switch (state) {
        case Qt::ApplicationActive:
            return QStringLiteral("resumed");
        case Qt::ApplicationInactive:
            return QStringLiteral("inactive");
        case Qt::ApplicationHidden:
            return QStringLiteral("hidden");
        case Qt::ApplicationSuspended:
            return QStringLiteral("paused");
    }
    // Reached only by a value outside the four listed ones; the switch has no default, so
    // compilers can warn about an unhandled state.
    return QStringLiteral("inactive");
}

void logLifecycleChange(AppLogger& logger, Qt::ApplicationState state) {
    logger.info(QStringLiteral("app"), QStringLiteral("Lifecycle: ") + lifecycleStateName(state));
}

// Only writes the entry; clearing the cache is up to the caller.
void logMemoryPressure(AppLogger& logger) {
    logger.warning(QStringLiteral("app"), QStringLiteral("Memory pressure signal — clearing image cache"));
}

}  // namespace tavix
