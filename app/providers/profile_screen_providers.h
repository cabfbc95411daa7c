#pragma once

#include <QObject>
#include <memory>

#include "base/state/providers.h"
#include "core/profiles/pin_attempt_guard.h"
#include "core/profiles/profile_screen_services.h"

namespace tavix {

class ProfileSelectionViewModel;

// The PIN attempts of every profile, over the preference store; one for the
// run, so every PIN dialog counts into the same numbers.
extern const ValueProvider<std::shared_ptr<PinAttemptGuard>> pinAttemptGuardProvider;

// The profile screens' services over the app's state container. The
// container must outlive every screen that uses them.
ProfileScreenServices makeProfileScreenServices(ProviderContainer& container);

// The "/profiles" page's model following the has-sources answer and the
// profile list for as long as it lives.
ProfileSelectionViewModel* makeProfileSelectionViewModel(ProviderContainer& container, bool manual,
                                                         QObject* parent);

}  // namespace tavix
