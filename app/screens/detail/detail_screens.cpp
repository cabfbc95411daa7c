// The detail page and the actor page in the screen registry.

#include <QLocale>

#include "core/router/router.h"
#include "providers/actor_profile_view_models.h"
#include "providers/channel_detail_view_models.h"
#include "screen_registry.h"

namespace tavix {
namespace {

// Cuts the locale name at the first underscore and keeps the language part if it is one of the
// listed ones: "fr_CA" gives "fr", while "de_DE" gives "de" and so falls back to "en". The list of
// UI languages is not consulted.
QString detailPageLanguage() {
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    if (language == QLatin1String("es") || language == QLatin1String("fr") || language == QLatin1String("tr"))
        return language;
    return QStringLiteral("en");
}

const ScreenRegistration channelDetailScreen("ChannelDetailScreen",
                                             [](const ScreenContext& context) -> QObject* {
                                                 // Copied because the push callback outlives this
                                                 // call, whereas the context only refers to the
                                                 // router pointer.
                                                 const std::shared_ptr<Router> router = context.router;
                                                 return makeChannelDetailScreenModel(
                                                     context.container, context.arguments,
                                                     [router](QString address) {
                                                         // A null router makes the push a no-op. The empty
                                                         // QVariant means that the address alone has to
                                                         // identify the page to open.
                                                         if (router)
                                                             router->push(address, QVariant());
                                                     },
                                                     detailPageLanguage(), context.owner);
                                             });

const ScreenRegistration actorProfileScreen(
    "ActorProfileScreen", [](const ScreenContext& context) -> QObject* {
        const std::shared_ptr<Router> router = context.router;
        // A "personId" that is missing or not a number becomes 0 through toLongLong, and the
        // builder is called with that 0.
        return makeActorProfileScreenModel(
            context.container, context.arguments.value(QStringLiteral("personId")).toLongLong(),
            detailPageLanguage(),
            [router](QString address) {
                if (router)
                    router->push(address, QVariant());
            },
            context.owner);
    });

}  // namespace
}  // namespace tavix
