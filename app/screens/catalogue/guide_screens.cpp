// The live tab's TV programme guide in the screen registry.

#include <QLocale>

#include "core/l10n/app_localizations.h"
#include "providers/tv_guide_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// "active": the live tab is on screen at creation.
const ScreenRegistration tvEpgGuide("TvEpgGuide", [](const ScreenContext& context) -> QObject* {
    return makeTvGuideController(context.container,
                                 context.arguments.value(QStringLiteral("active")).toBool(),
                                 AppLocalizations::resolveLanguage(QLocale().uiLanguages()), context.owner);
});

}  // namespace
}  // namespace tavix
