/*
 * Counts active players and lifecycle changes, and signals the player flag only when the player
 * count leaves or reaches zero.
 */
#include "core/lifecycle/app_lifecycle_tracker.h"

namespace tavix {

AppLifecycleTracker::AppLifecycleTracker(QObject* parent) : QObject(parent) {}

AppLifecycleTracker& AppLifecycleTracker::instance() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static AppLifecycleTracker* tracker = new AppLifecycleTracker;
    return *tracker;
}

bool AppLifecycleTracker::isPlayerActive() {
    return instance().playerActive();
}

void AppLifecycleTracker::setPlayerActive(bool active) {
    if (active)
        ++m_activePlayers;
    else if (m_activePlayers > 0)
        --m_activePlayers;
    const bool nowActive = m_activePlayers > 0;
    // A second player starting changes the count but not the flag.
    if (nowActive == m_playerActive)
        return;
    m_playerActive = nowActive;
    Q_EMIT playerActiveChanged(nowActive);
}

void AppLifecycleTracker::noteLifecycleChange() {
    ++m_lifecycleVersion;
    Q_EMIT lifecycleVersionChanged();
}

}  // namespace tavix
