#pragma once

#include <memory>

#include "base/state/providers.h"
#include "core/shell/snack_bar_service.h"

namespace tavix {

// The app's one snack-bar messenger; the root's host shows what it is given.
extern const ValueProvider<std::shared_ptr<SnackBarService>> snackBarServiceProvider;

}  // namespace tavix
