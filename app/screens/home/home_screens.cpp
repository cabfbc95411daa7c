// The home route's gate, the main shell and its parts in the screen registry.

#include <QLocale>

#include "core/l10n/app_localizations.h"
#include "core/router/router.h"
#include "providers/catalogue_view_models.h"
#include "providers/home_shell_view_models.h"
#include "providers/signin_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration homeScreen("HomeScreen", [](const ScreenContext& context) -> QObject* {
    // The callback runs after this factory returns, so it holds its own shared pointer, not the
    // context's reference. The same goes for the shell and the lists below.
    const std::shared_ptr<Router> router = context.router;
    // The gate is given go as its way to another route, while the shell and the lists below are
    // given push, which puts a page on the stack that a pop can take off again.
    return makeHomeGateViewModel(
        context.container,
        [router](QString address) {
            if (router)
                router->go(address);
        },
        context.owner);
});

const ScreenRegistration mainShell("MainShell", [](const ScreenContext& context) -> QObject* {
    const std::shared_ptr<Router> router = context.router;
    // The shell's callback takes an address only; the lists below also pass an extra value along
    // with theirs.
    return makeMainShellModel(
        context.container,
        [router](QString address) {
            if (router)
                router->push(address);
        },
        context.owner);
});

// The films, series and live tabs: "type" is "movie", "series" or "live".
const ScreenRegistration catalogueList("CatalogueCategoryList", [](const ScreenContext& context) -> QObject* {
    const std::shared_ptr<Router> router = context.router;
    // An absent "type" reaches the builder as an empty string. The language is resolved here, once
    // for each list model that is created.
    return makeCatalogueListViewModel(
        context.container, context.arguments.value(QStringLiteral("type")).toString(),
        [router](QString address, QVariant extra) {
            if (router)
                router->push(address, extra);
        },
        context.owner, AppLocalizations::resolveLanguage(QLocale().uiLanguages()));
});

// The announcement strip of the home tab, on any page (not only sign-in).
const ScreenRegistration homeAnnouncement("HomeAnnouncementBanner",
                                          [](const ScreenContext& context) -> QObject* {
                                              // The builder returns an owning pointer, unlike the
                                              // others here. It must be released, or the temporary
                                              // would delete the model before the caller receives
                                              // it.
                                              return makeAnnouncementBannerModel(context.container,
                                                                                 /*loginPagesOnly=*/false,
                                                                                 context.owner)
                                                  .release();
                                          });

const ScreenRegistration initialSyncWaiting("InitialSyncWaiting",
                                            [](const ScreenContext& context) -> QObject* {
                                                // Neither the router nor the route's arguments are
                                                // handed over: the container and the owner are all
                                                // this model is built from.
                                                return makeInitialSyncWaitingModel(context.container,
                                                                                   context.owner);
                                            });

}  // namespace
}  // namespace tavix
