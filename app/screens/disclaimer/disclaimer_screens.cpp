// The first-run notice's entry in the screen registry.

#include "core/router/router.h"
#include "providers/firstrun_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration disclaimerScreen("DisclaimerScreen", [](const ScreenContext& context) -> QObject* {
    auto model = makeDisclaimerViewModel(context.container, context.owner);
    const std::shared_ptr<Router> router = context.router;
    // The page as context object ends the connection when the page goes; until then the captured
    // pointer keeps the router alive.
    QObject::connect(model.get(), &DisclaimerViewModel::navigate, context.owner,
                     [router](const QString& path) { router->go(path); });
    // From here on the page item, as parent, is what deletes the model.
    return model.release();
});

}  // namespace
}  // namespace tavix
