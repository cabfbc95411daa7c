// The category page in the screen registry.

#include "core/router/router.h"
#include "providers/catalogue_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration categoryPageScreen("CategoryPageScreen", [](const ScreenContext& context) -> QObject* {
    const std::shared_ptr<Router> router = context.router;
    return makeCategoryPageViewModel(
        context.container, context.arguments,
        [router](QString address, QVariant extra) {
            if (router)
                router->push(address, extra);
        },
        context.owner);
});

}  // namespace
}  // namespace tavix
