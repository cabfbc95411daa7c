// The sign-in pages' entries in the screen registry.

#include <optional>

#include "base/state/provider_handle.h"
#include "core/router/router.h"
#include "core/shell/snack_bar_service.h"
#include "core/signin/device_link_view_model.h"
#include "core/signin/login_view_model.h"
#include "core/signin/tv_login_view_model.h"
#include "providers/core_providers.h"
#include "providers/shell_providers.h"
#include "providers/signin_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// Feeds the page's poster wall from the showcase posters, for as long as the
// page lives.
void showPosters(const ScreenContext& context) {
    // The lambda below uses this handle through a raw pointer, so the handle has to live as long
    // as its own connection, which ends with it.
    auto* posters = new ProviderHandle(context.container, showcasePostersProvider, context.owner);
    QObject* page = context.owner;
    const auto apply = [posters, page] {
        // Any other status leaves the page's current posters in place, so the wall is not emptied
        // by a state that carries no data.
        if (posters->status() == QLatin1String("data"))
            page->setProperty("posters", posters->value());
    };
    // With the page as context object the connection ends when the page is destroyed, so apply
    // never runs on a dangling page pointer.
    QObject::connect(posters, &ProviderHandle::changed, page, apply);
    // The signal tells only of later changes; this call covers posters that are already there when
    // the page opens.
    apply();
}

const ScreenRegistration loginScreen("LoginScreen", [](const ScreenContext& context) -> QObject* {
    showPosters(context);
    // Without a community address the trouble notice shows no action.
    auto model = makeLoginViewModel(context.container, context.container.read(appConfigProvider).communityUrl,
                                    context.owner);
    // The context holds only a reference to the router pointer, and the handler runs after this
    // factory has returned. The copy keeps the router alive for as long as the connection exists.
    const std::shared_ptr<Router> router = context.router;
    QObject::connect(model.get(), &LoginViewModel::navigate, context.owner,
                     [router](const QString& path) { router->go(path); });
    // The page item is the model's parent and deletes it, so the smart pointer has to let go here.
    return model.release();
});

const ScreenRegistration tvLoginScreen("TVLoginScreen", [](const ScreenContext& context) -> QObject* {
    showPosters(context);
    auto model = makeTvLoginViewModel(context.container, context.owner);
    const std::shared_ptr<Router> router = context.router;
    QObject::connect(model.get(), &TvLoginViewModel::navigate, context.owner,
                     [router](const QString& path) { router->go(path); });
    return model.release();
});

const ScreenRegistration deviceLinkScreen("DeviceLinkScreen", [](const ScreenContext& context) -> QObject* {
    const QVariant code = context.arguments.value(QStringLiteral("code"));
    std::optional<QString> linkCode;
    // Only a non-empty string counts as a code. A missing argument, an empty string or a number
    // such as 1234 leaves linkCode unset, so the model sees a single form of "no code".
    if (code.typeId() == QMetaType::QString && !code.toString().isEmpty())
        linkCode = code.toString();
    auto model = makeDeviceLinkViewModel(context.container, linkCode, context.owner);
    const std::shared_ptr<Router> router = context.router;
    const std::shared_ptr<SnackBarService> snackBar = context.container.read(snackBarServiceProvider);
    QObject::connect(model.get(), &DeviceLinkViewModel::linked, context.owner,
                     [router, snackBar](const QString& message) {
                         // The message goes to the app's snack bar and not to the page, which is
                         // left right afterwards.
                         snackBar->show(message);
                         // When pop reports false, the home route is opened instead, so a linked
                         // device does not leave the user on this page.
                         if (!router->pop())
                             router->go(QStringLiteral("/"));
                     });
    return model.release();
});

}  // namespace
}  // namespace tavix
