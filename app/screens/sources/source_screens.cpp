// The add-source page and the boot-sync gate in the screen registry.

#include "core/router/router.h"
#include "core/source_setup/boot_sync_gate_model.h"
#include "core/source_setup/source_setup_screen_model.h"
#include "providers/source_setup_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration sourceSetupScreen("SourceSetupScreen", [](const ScreenContext& context) -> QObject* {
    auto* model = makeSourceSetupScreenModel(context.container, context.owner);
    const std::shared_ptr<Router> router = context.router;
    // The request comes after this function has returned, so the lambda keeps its own share of the
    // router instead of referring to the context. The owner as receiver ends the connection when
    // it is destroyed.
    QObject::connect(model, &SourceSetupScreenModel::closeRequested, context.owner, [router] {
        if (router)
            router->pop();
    });
    return model;
});

// The gate's model is returned as made; no navigation is connected to it here.
const ScreenRegistration bootSyncGate("BootSyncGate", [](const ScreenContext& context) -> QObject* {
    return makeBootSyncGateModel(context.container, context.owner);
});

}  // namespace
}  // namespace tavix
