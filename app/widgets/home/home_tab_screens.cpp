// The home tab and its lists row in the screen registry.

#include <QLocale>

#include "core/l10n/app_localizations.h"
#include "core/router/router.h"
#include "providers/home_tab_view_models.h"
#include "providers/my_lists_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration homeTab("HomeTab", [](const ScreenContext& context) -> QObject* {
    const std::shared_ptr<Router> router = context.router;
    return makeHomeTabViewModel(
        context.container,
        [router](QString address, QVariant extra) {
            if (router)
                router->push(address, std::move(extra));
        },
        AppLocalizations::resolveLanguage(QLocale().uiLanguages()), context.owner);
});

// The home's lists row, with the preview picture of each list.
const ScreenRegistration myListsRow("MyLists", [](const ScreenContext& context) -> QObject* {
    const std::shared_ptr<Router> router = context.router;
    return makeMyListsViewModel(
        context.container,
        [router](QString address) {
            if (router)
                router->push(address);
        },
        context.owner);
});

}  // namespace
}  // namespace tavix
