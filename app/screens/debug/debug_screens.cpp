// The debug log page's entry in the screen registry.

#include <QUrl>

#include "base/logging/app_logger.h"
#include "core/router/router.h"
#include "providers/firstrun_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

constexpr auto kDebugLogRoute = "/debug";

const ScreenRegistration debugLogScreen("DebugLogScreen", [](const ScreenContext& context) -> QObject* {
    auto model = makeDebugLogViewModel(context.container, &AppLogger::instance(), context.owner);
    const std::shared_ptr<Router> router = context.router;
    // Leaves the page as a back navigation would (only when a page lies
    // below), and only while it is the page on top.
    QObject::connect(model.get(), &DebugLogViewModel::closeRequested, context.owner, [router] {
        if (QUrl(router->location()).path() == QLatin1String(kDebugLogRoute))
            router->pop();
    });
    return model.release();
});

}  // namespace
}  // namespace tavix
