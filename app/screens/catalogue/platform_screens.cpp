// The platform strip and its management sheet in the screen registry.

#include <QLocale>

#include "core/l10n/app_localizations.h"
#include "providers/platform_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// Gives the strip and its sheet the same language rule, applied each time a model is made, so a
// model created after a locale change gets the new language.
QString platformLanguage() {
    return AppLocalizations::resolveLanguage(QLocale().uiLanguages());
}

// "type": "movie", "series" or "live".
const ScreenRegistration platformCardsSlider(
    "PlatformCardsSlider", [](const ScreenContext& context) -> QObject* {
        // Without a "type" argument the model is built with an empty string, as an invalid
        // QVariant converts to one.
        return makePlatformCardsModel(context.container,
                                      context.arguments.value(QStringLiteral("type")).toString(),
                                      platformLanguage(), context.owner);
    });

// The sheet has a model of its own, tied to its own item; what it is given in common with the
// strip is the container.
const ScreenRegistration platformManageSheet(
    "PlatformManageSheet", [](const ScreenContext& context) -> QObject* {
        return makePlatformManageModel(context.container,
                                       context.arguments.value(QStringLiteral("type")).toString(),
                                       platformLanguage(), context.owner);
    });

}  // namespace
}  // namespace tavix
