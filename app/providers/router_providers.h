#pragma once

#include <functional>
#include <memory>

#include "base/state/providers.h"
#include "core/router/router.h"

namespace tavix {

// The preference that records the disclaimer's acceptance on this device.
inline constexpr auto kDisclaimerAccepted = "disclaimer_accepted";

// Whether the disclaimer was accepted on this device. Answers at once from
// the preference store, so the first redirect already sees it; only a value
// still to be moved out of the secure store keeps it loading.
extern const Provider<bool> disclaimerAcceptedProvider;

// What the router starts when the current profile appears (the boot sync)
// or changes (its re-evaluation for the new profile); tests replace them.
struct BootSyncHooks {
    std::function<void()> run;
    std::function<void()> reevaluate;
};
extern const ValueProvider<BootSyncHooks> bootSyncHooksProvider;

// The re-fetch of the announcement when the account status changes.
extern const ValueProvider<std::function<void()>> announcementRefreshProvider;

// The app's one router, created on first read (after StartupCache::load) and
// kept for the run. It follows the account, the disclaimer flag, the first
// has-sources answer and the current profile without being rebuilt.
extern const ValueProvider<std::shared_ptr<Router>> routerProvider;

// The redirect rules' inputs as the holders give them now (read, not watched).
RedirectContext currentRedirectContext(ProviderContainer& container);

}  // namespace tavix
