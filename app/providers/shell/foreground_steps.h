#pragma once

#include <QStringList>
#include <functional>
#include <memory>

namespace tavix {

class ProviderContainer;
class Router;

// What the root asks of the other features when the app comes back to the
// foreground, one entry per step, in the order they run. None is awaited:
// each starts its work and returns.
struct ForegroundSteps {
    // Only while the player's page is not on top.
    std::function<void()> requestSystemUiMode;
    std::function<void()> refreshTokenIfNeeded;
    std::function<void()> reloadSources;
    std::function<void()> reloadWatchHistory;
    std::function<void()> refreshGuides;
    std::function<void()> reloadLiveCatalogues;
    std::function<void()> refreshAnnouncement;
    std::function<void()> drainOfflineQueue;
};

// The holders each reload step recomputes, by holder name (the features that
// own them register them as catalogue holders; an unregistered one is skipped).
QStringList watchHistoryHolders();
QStringList liveCatalogueHolders();

// The steps wired to the container's services. `refreshGuides` is the root's
// guide pass without force. The desktop has no system interface mode to ask
// for, so that step does nothing here.
ForegroundSteps foregroundSteps(ProviderContainer& container, std::function<void()> refreshGuides);

}  // namespace tavix
