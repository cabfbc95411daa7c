// The live tab's TV programme guide in the screen registry.

#include <QLocale>
#include <QQuickItem>

#include "core/l10n/app_localizations.h"
#include "providers/content_quick_actions_service.h"
#include "providers/tv_guide_view_models.h"
#include "quick_actions_opener.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// "active": the live tab is on screen at creation. The guide's item (the
// owner) opens the quick actions of its rows and the replay programmes.
const ScreenRegistration tvEpgGuide("TvEpgGuide", [](const ScreenContext& context) -> QObject* {
    QuickActionsReplaySteps quickActions;
    if (const auto service = context.container.read(contentQuickActionsServiceProvider))
        quickActions = lendQuickActionsOpener(service->replaySteps(context.owner),
                                              qobject_cast<QQuickItem*>(context.owner));
    return makeTvGuideController(
        context.container, context.arguments.value(QStringLiteral("active")).toBool(),
        AppLocalizations::resolveLanguage(QLocale().uiLanguages()), std::move(quickActions), context.owner);
});

}  // namespace
}  // namespace tavix
