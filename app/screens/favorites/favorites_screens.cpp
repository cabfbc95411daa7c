// The favourites page in the screen registry.

#include <QLocale>
#include <QPointer>

#include "core/favorites/favorites_page_model.h"
#include "core/l10n/app_localizations.h"
#include "core/router/route_channels.h"
#include "core/router/router.h"
#include "providers/playback_providers.h"
#include "screen_registry.h"

namespace tavix {
namespace {

const ScreenRegistration favoritesPageScreen(
    "FavoritesPageScreen", [](const ScreenContext& context) -> QObject* {
        // The address is kept for a callback that runs later, so the container must outlive the
        // model.
        ProviderContainer* container = &context.container;
        std::shared_ptr<Router> router = context.router;
        // The live callback needs the model, but the model can only be built once its callbacks
        // exist. This shared slot breaks the circle: it is captured empty and filled right after
        // construction. The QPointer in it turns null when the model is destroyed, so the callback
        // never passes on a dangling pointer.
        auto page = std::make_shared<QPointer<QObject>>();
        FavoritesPageModel::Dependencies deps;
        deps.push = [router](QString address) {
            if (router)
                router->push(address);
        };
        deps.openLive = [container, page](Channel channel, QList<Channel> zapping, QString title) {
            liveTvNavigation(*container)
                .navigateToLiveTv(*page, std::move(channel), std::move(zapping), std::move(title),
                                  std::nullopt);
        };
        // A missing argument, or one of another type, yields a default-constructed RouteChannels
        // and no error.
        const QList<Channel> channels =
            context.arguments.value(QStringLiteral("channels")).value<RouteChannels>().channels;
        auto* model = new FavoritesPageModel(
            std::move(deps), context.arguments.value(QStringLiteral("title")).toString(), channels,
            AppLocalizations::resolveLanguage(QLocale().uiLanguages()), context.owner);
        *page = model;
        return model;
    });

}  // namespace
}  // namespace tavix
