// The live tab's Live mode (outside TV layouts) in the screen registry.

#include <QLocale>

#include "core/l10n/app_localizations.h"
#include "providers/live_catalogue_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// "active": the live tab is on screen at creation.
const ScreenRegistration liveCatalogueView("LiveCatalogueView", [](const ScreenContext& context) -> QObject* {
    return makeLiveCatalogueViewModel(
        context.container, context.arguments.value(QStringLiteral("active")).toBool(),
        AppLocalizations::resolveLanguage(QLocale().uiLanguages()), context.owner);
});

}  // namespace
}  // namespace tavix
