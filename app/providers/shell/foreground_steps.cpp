/*
 * Fills in the work done when the app returns to the foreground. Each step captures the container
 * by reference and looks up its holder or service when it runs, so the container must outlive the
 * returned steps.
 */
#include "foreground_steps.h"

#include "base/async/spawn.h"
#include "base/state/providers.h"
#include "core/offline/mutation_replay_service.h"
#include "providers/auth_providers.h"
#include "providers/signin_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {
std::function<void()> invalidateAll(ProviderContainer& container, QStringList names) {
    // The names are turned into invalidations at each run, not when the step is made, so holders
    // registered in between are included.
    return [&container, names] {
        for (const auto& step : catalogueInvalidations(container, names))
            step();
    };
}
}  // namespace

QStringList watchHistoryHolders() {
    return {QStringLiteral("watchHistoryProvider"), QStringLiteral("continueWatchingProvider")};
}

// Plain strings that must match the registered holder names; the compiler does not notice a
// misspelt one.
QStringList liveCatalogueHolders() {
    return {QStringLiteral("liveCatalogueProvider"), QStringLiteral("mergedLiveCatalogueProvider"),
            QStringLiteral("mergedLiveCategoryPageProvider")};
}

ForegroundSteps foregroundSteps(ProviderContainer& container, std::function<void()> refreshGuides) {
    ForegroundSteps steps;
    // An empty lambda, not an unset function: calling an unset std::function throws.
    steps.requestSystemUiMode = [] {};
    steps.refreshTokenIfNeeded = [&container] {
        spawn(container.notifier(authProvider).proactivelyRefreshIfNeeded(),
              QStringLiteral("token refresh on resume"));
    };
    steps.reloadSources = [&container] { container.invalidate(sourcesProvider); };
    steps.reloadWatchHistory = invalidateAll(container, watchHistoryHolders());
    steps.refreshGuides = std::move(refreshGuides);
    steps.reloadLiveCatalogues = invalidateAll(container, liveCatalogueHolders());
    steps.refreshAnnouncement = [&container] {
        spawn(container.notifier(announcementProvider).refresh(), QStringLiteral("announcement refresh"));
    };
    steps.drainOfflineQueue = [&container] { container.read(mutationReplayServiceProvider)->requestDrain(); };
    return steps;
}

}  // namespace tavix
