// The first-run pages' entries in the screen registry.

#include <optional>

#include "core/onboarding/onboarding_profile_view_model.h"
#include "core/onboarding/onboarding_view_model.h"
#include "core/onboarding/profile_wizard_view_model.h"
#include "core/router/router.h"
#include "core/shell/snack_bar_service.h"
#include "providers/onboarding_providers.h"
#include "providers/shell_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration onboardingScreen("OnboardingScreen", [](const ScreenContext& context) -> QObject* {
    // The page item is passed as the owner, so the raw pointer returned at the end hands no
    // ownership to the caller.
    auto* model = new OnboardingViewModel(makeOnboardingServices(context.container), context.owner);
    const std::shared_ptr<Router> router = context.router;
    QObject::connect(model, &OnboardingViewModel::navigate, context.owner,
                     [router](const QString& path) { router->go(path); });
    // The wizard's messages go to the app's snack bar: some come as the
    // wizard leaves its page (a refusal that closes it).
    const std::shared_ptr<SnackBarService> snackBar = context.container.read(snackBarServiceProvider);
    // The context object is the snack bar, not the page: with the page as context, a notice sent
    // while the page goes away could be lost. The connection ends with the wizard, and the
    // captured pointer keeps the snack bar alive until then.
    QObject::connect(model->wizard(), &ProfileWizardViewModel::notice, snackBar.get(),
                     [snackBar](const QString& text, int durationMs, const QString&) {
                         SnackBarMessage message;
                         message.text = text;
                         // The number is passed on unconverted, 4000 staying 4000, so one tick of
                         // Clock::Duration has to be a millisecond.
                         message.duration = Clock::Duration(durationMs);
                         snackBar->show(std::move(message));
                     });
    return model;
});

const ScreenRegistration onboardingProfileScreen(
    "OnboardingProfileScreen", [](const ScreenContext& context) -> QObject* {
        const QVariant source = context.arguments.value(QStringLiteral("source"));
        std::optional<QString> sourceId;
        // An absent, empty or non-string "source" leaves sourceId unset. A number is not
        // converted: 7 counts as no source, not as "7".
        if (source.typeId() == QMetaType::QString && !source.toString().isEmpty())
            sourceId = source.toString();
        // The services are made anew for this page, not taken over from the onboarding page's
        // model.
        auto* model = new OnboardingProfileViewModel(makeOnboardingServices(context.container), sourceId,
                                                     context.owner);
        const std::shared_ptr<Router> router = context.router;
        // Tied to the page, unlike the wizard's notices above: once the page is destroyed, a late
        // navigate signal no longer moves the router.
        QObject::connect(model, &OnboardingProfileViewModel::navigate, context.owner,
                         [router](const QString& path) { router->go(path); });
        return model;
    });

}  // namespace
}  // namespace tavix
