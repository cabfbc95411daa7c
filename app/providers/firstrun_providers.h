#pragma once

#include <QObject>
#include <memory>

#include "base/state/providers.h"
#include "core/debuglog/debug_log_view_model.h"
#include "core/firstrun/disclaimer_view_model.h"

namespace tavix {

class AppLogger;

// The first-run notice, wired to the preference facade and the router's
// disclaimer flag.
std::unique_ptr<DisclaimerViewModel> makeDisclaimerViewModel(ProviderContainer& container,
                                                             QObject* parent = nullptr);

// The debug log page over `logger` (the run's logger unless a test gives its
// own), sending through the shared backend client for the current profile.
std::unique_ptr<DebugLogViewModel> makeDebugLogViewModel(ProviderContainer& container, AppLogger* logger,
                                                         QObject* parent = nullptr);

}  // namespace tavix
