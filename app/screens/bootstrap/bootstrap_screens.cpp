// The bootstrap gate's entry in the screen registry (the root asks for it by
// name when it builds the gate around the page stack).

#include "core/lifecycle/bootstrap_gate_model.h"
#include "providers/lifecycle_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration bootstrapGate("BootstrapGate", [](const ScreenContext& context) -> QObject* {
    return new BootstrapGateModel(&context.container.notifier(bootstrapStateProvider), context.owner);
});

}  // namespace
}  // namespace tavix
