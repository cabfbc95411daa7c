// The profile selection page's entry in the screen registry.

#include "core/profiles/profile_selection_view_model.h"
#include "core/router/router.h"
#include "core/shell/snack_bar_service.h"
#include "providers/profile_screen_providers.h"
#include "providers/shell_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration profileSelectionScreen(
    "ProfileSelectionScreen", [](const ScreenContext& context) -> QObject* {
        // Only the text "1" counts as manual; a missing argument reads as an empty string and
        // gives false.
        const bool manual =
            context.arguments.value(QStringLiteral("manual")).toString() == QLatin1String("1");
        auto* model = makeProfileSelectionViewModel(context.container, manual, context.owner);
        const std::shared_ptr<Router> router = context.router;
        // With the owner as context, the connection ends when either the model or the owner is
        // destroyed.
        QObject::connect(model, &ProfileSelectionViewModel::navigate, context.owner,
                         [router](const QString& path) { router->go(path); });
        const std::shared_ptr<SnackBarService> snackBar = context.container.read(snackBarServiceProvider);
        // The lambda holds a share of the service, which keeps it alive for as long as the model
        // can still send notices.
        QObject::connect(model, &ProfileSelectionViewModel::notice, snackBar.get(),
                         [snackBar](const QString& text) { snackBar->show(text); });
        return model;
    });

}  // namespace
}  // namespace tavix
