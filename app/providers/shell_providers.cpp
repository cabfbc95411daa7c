/*
 * Builds the shared snack-bar service and hands it the clock that the container provides.
 */
#include "shell_providers.h"

#include "providers/core_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<SnackBarService>> snackBarServiceProvider(
    "snackBarServiceProvider",
    [](Ref& ref) { return std::make_shared<SnackBarService>(ref.read(clockProvider)); });

}  // namespace tavix
