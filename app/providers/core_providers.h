#pragma once

#include <memory>

#include "base/config/app_config.h"
#include "base/state/providers.h"
#include "base/storage/preference_store.h"
#include "base/storage/secure_store.h"
#include "base/time/clock.h"

namespace tavix {

// The process-wide services every other holder builds on. Tests override them
// with fakes (ManualClock, in-memory stores, a stand-in backend address).

// The container's clock.
extern const ValueProvider<std::shared_ptr<Clock>> clockProvider;
// Settings read once from the environment and the optional config file.
extern const ValueProvider<AppConfig> appConfigProvider;
// The preference store the host registered, else a file store in the config folder.
extern const ValueProvider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider;
// The secure store the host registered, else the system keychain.
extern const ValueProvider<std::shared_ptr<SecureStore>> secureStoreProvider;

}  // namespace tavix
