/*
 * Holds the fixed list of pages and finds the one a path belongs to. matchRoute walks the table
 * from the top and compares segment by segment, so the first fitting pattern wins. Its result
 * points into the table, and RoutePage::build reads the screen, transition and parameters from
 * there, while the redirect rules only ask whether a path is known.
 */
#include "core/router/route_table.h"

#include <QUrl>

namespace tavix {

QString pageTransitionName(PageTransition transition) {
    switch (transition) {
        case PageTransition::Slide:
            return QStringLiteral("slide");
        case PageTransition::Fade:
            return QStringLiteral("fade");
        case PageTransition::Default:
            break;
    }
    return QStringLiteral("default");
}

const std::vector<RouteDefinition>& routeTable() {
    using T = PageTransition;
    // Built once, on the first call, and never changed afterwards, which keeps the route pointers
    // in RouteMatch valid. With the first match winning, a fixed path such as "/lists/new" would
    // have to stand before "/lists/:listId". A changed pattern also needs its branch in
    // RoutePage::build changed.
    static const std::vector<RouteDefinition> table = {
        {QStringLiteral("/disclaimer"), T::Default, QStringLiteral("DisclaimerScreen")},
        {QStringLiteral("/login"), T::Default, QStringLiteral("LoginScreen")},
        {QStringLiteral("/tv-login"), T::Default, QStringLiteral("TVLoginScreen")},
        {QStringLiteral("/link-device"), T::Default, QStringLiteral("DeviceLinkScreen")},
        {QStringLiteral("/profiles"), T::Default, QStringLiteral("ProfileSelectionScreen")},
        {QStringLiteral("/onboarding"), T::Default, QStringLiteral("OnboardingScreen")},
        {QStringLiteral("/onboarding/profile"), T::Default, QStringLiteral("OnboardingProfileScreen")},
        {QStringLiteral("/home"), T::Default, QStringLiteral("HomeScreen")},
        {QStringLiteral("/channel/:id"), T::Slide, QStringLiteral("ChannelDetailScreen")},
        {QStringLiteral("/detail/:type/:tmdbId"), T::Slide, QStringLiteral("ChannelDetailScreen")},
        {QStringLiteral("/actor/:personId"), T::Slide, QStringLiteral("ActorProfileScreen")},
        {QStringLiteral("/player"), T::Fade, QStringLiteral("PlayerScreen")},
        {QStringLiteral("/category/:catId"), T::Default, QStringLiteral("CategoryPageScreen")},
        {QStringLiteral("/favorites"), T::Slide, QStringLiteral("FavoritesPageScreen")},
        {QStringLiteral("/search"), T::Fade, QStringLiteral("SearchScreen")},
        {QStringLiteral("/settings"), T::Default, QStringLiteral("SettingsScreen")},
        {QStringLiteral("/settings/add-source"), T::Default, QStringLiteral("SourceSetupScreen")},
        {QStringLiteral("/stats"), T::Default, QStringLiteral("StatsScreen")},
        {QStringLiteral("/debug"), T::Default, QStringLiteral("DebugLogScreen")},
        {QStringLiteral("/downloads"), T::Default, QStringLiteral("DownloadsScreen")},
        {QStringLiteral("/lists"), T::Default, QStringLiteral("CustomListsScreen")},
        {QStringLiteral("/lists/:listId"), T::Slide, QStringLiteral("CustomListDetailScreen")},
        {QStringLiteral("/l/:token"), T::Default, QStringLiteral("SharedListPreviewScreen")},
        {QStringLiteral("/subscriptions/:sourceListId"), T::Slide,
         QStringLiteral("SubscriptionDetailScreen")},
    };
    return table;
}

std::optional<RouteMatch> matchRoute(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // Splitting "/a/b" gives "", "a", "b"; a trailing "/" leaves an empty
    // last segment, which no pattern segment accepts.
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const RouteDefinition& route : routeTable()) {
        const QStringList pattern = route.pattern.split(QLatin1Char('/'));
        // Segment counts must agree, so a parameter never spans a "/": "/lists/5" has three pieces
        // counting the empty first one, and cannot match "/lists".
        if (pattern.size() != segments.size())
            continue;
        RouteMatch match{&route, {}};
        bool matches = true;
        // Starts at 1 because both texts begin with "/", which makes piece 0 empty on either side.
        for (qsizetype i = 1; i < pattern.size() && matches; ++i) {
            // Decoding comes after the split, so an encoded slash stays inside its value:
            // "/category/a%2Fb" gives catId "a/b".
            if (pattern[i].startsWith(QLatin1Char(':'))) {
                if (segments[i].isEmpty())
                    matches = false;
                else
                    match.pathParams.insert(pattern[i].mid(1),
                                            QUrl::fromPercentEncoding(segments[i].toUtf8()));
            } else if (pattern[i] != segments[i]) {
                // Fixed segments are compared undecoded and with case, so "/Home" does not match
                // "/home".
                matches = false;
            }
        }
        if (matches)
            return match;
    }
    return std::nullopt;
}

}  // namespace tavix
