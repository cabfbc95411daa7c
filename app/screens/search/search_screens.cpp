// The search page in the screen registry.

#include <QLocale>

#include "core/router/router.h"
#include "providers/search_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// Keeps the part of the locale name before the underscore, so "fr_CA" gives "fr", while a language
// outside the three listed, such as "de_DE", falls back to "en".
QString searchPageLanguage() {
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("es") || language == QLatin1String("fr") || language == QLatin1String("tr"))
        return language;
    return QStringLiteral("en");
}

const ScreenRegistration searchScreen("SearchScreen", [](const ScreenContext& context) -> QObject* {
    const std::shared_ptr<Router> router = context.router;
    return makeSearchScreenModel(
        context.container, searchPageLanguage(),
        [router](QString address) {
            // Without a router the page still works, but opening an address does nothing.
            if (router)
                router->push(address, QVariant());
        },
        context.owner);
});

}  // namespace
}  // namespace tavix
