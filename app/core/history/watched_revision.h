#pragma once

#include "base/state/state_notifier.h"

namespace tavix {

// A counter whose every step makes the per-item progress and watched-episodes
// holders fetch again.
class WatchedRevision : public StateNotifier<int> {
    Q_OBJECT
public:
    explicit WatchedRevision(QObject* parent = nullptr) : StateNotifier<int>(0, parent) {}

    // Adds 1; returns the value before.
    int bump();
};

}  // namespace tavix
