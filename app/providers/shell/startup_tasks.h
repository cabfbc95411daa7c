#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

namespace tavix {

class ProviderContainer;

// What must be ready before the first page is chosen, started together and
// all awaited: the platform probe (only to fill its cache), the start-up
// snapshot the router's first decision reads, and the HTTP response cache.
// All three are local, and none waits for the keychain: the snapshot reads the
// preference file only. Each absorbs its own expected failures.
QCoro::Task<void> runStartupTasks(ProviderContainer& container);

// Runs beside the first page: waits for the one-time move of older settings
// out of the secure store, then lets what it brought count as soon as it is
// there (a default profile the snapshot had none of, the disclaimer flag) by
// recomputing the disclaimer holder and running the router's rules again.
// `alive` says whether the container still exists when the move ends.
QCoro::Task<void> adoptMovedSettings(ProviderContainer& container, std::function<bool()> alive);

}  // namespace tavix
