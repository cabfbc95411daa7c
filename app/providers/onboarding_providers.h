#pragma once

#include "core/onboarding/onboarding_services.h"

namespace tavix {

class ProviderContainer;

// The first-run pages' services over the app's state container. The
// container must outlive every page that uses them.
OnboardingServices makeOnboardingServices(ProviderContainer& container);

}  // namespace tavix
