// The category page, the films and series tabs and their browse grid in the
// screen registry.

#include <QLocale>

#include "core/l10n/app_localizations.h"
#include "core/router/router.h"
#include "providers/catalogue_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// Wraps the router in a plain callback, so the view models below can open routes without being
// handed the router itself. The shared pointer is captured by value and keeps the router alive as
// long as the callback; with a null router a push does nothing.
RoutePush catalogueRoutePush(const std::shared_ptr<Router>& router) {
    return [router](QString address, QVariant extra) {
        if (router)
            router->push(address, std::move(extra));
    };
}

// Resolved anew for each model from the default locale's ordered list of UI languages, not once at
// start-up.
QString catalogueLanguage() {
    return AppLocalizations::resolveLanguage(QLocale().uiLanguages());
}

const ScreenRegistration categoryPageScreen("CategoryPageScreen",
                                            [](const ScreenContext& context) -> QObject* {
                                                // This builder gets the whole argument map, unlike
                                                // the two below, which are given only the "type"
                                                // string.
                                                return makeCategoryPageViewModel(
                                                    context.container, context.arguments,
                                                    catalogueRoutePush(context.router), context.owner,
                                                    catalogueLanguage());
                                            });

// "type" is "movie" or "series".
const ScreenRegistration catalogueTab("CatalogueTab", [](const ScreenContext& context) -> QObject* {
    // A missing "type" is no error here: the invalid QVariant converts to an empty string, which
    // is passed on as it is.
    return makeCatalogueTabViewModel(context.container,
                                     context.arguments.value(QStringLiteral("type")).toString(),
                                     catalogueRoutePush(context.router), catalogueLanguage(), context.owner);
});

const ScreenRegistration browseView("BrowseView", [](const ScreenContext& context) -> QObject* {
    return makeBrowseViewModel(context.container, context.arguments.value(QStringLiteral("type")).toString(),
                               catalogueRoutePush(context.router), catalogueLanguage(), context.owner);
});

}  // namespace
}  // namespace tavix
