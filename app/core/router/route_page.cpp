/*
 * Turns a resolved address and its extra object into the page record the view shows.
 * RoutePage::build matches the path against the route table, copies the route's data and then
 * collects the screen's arguments in a branch chosen by the pattern text, from path parameters,
 * query and extra. Missing required input turns the page into a not-found or invalid-link page
 * instead of failing, so the router can always put the result on its stack. toVariantMap then
 * flattens the record for the view.
 */
#include "core/router/route_page.h"

#include <QRegularExpression>

#include "core/router/player_launch.h"
#include "core/router/route_address.h"
#include "core/router/route_channels.h"
#include "core/widgets/channel_variant.h"

namespace tavix {

namespace {

// Decimal digits with an optional sign, as in-app links write integers.
std::optional<qint64> parseInteger(const QString& text) {
    // At most 18 digits, so a match always fits a qint64, whose largest value has 19 digits. "603"
    // and "-5" pass; "12a", "1.5" and an empty text do not.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An absent value becomes an invalid QVariant, so the key is still present in the arguments and
// the screen can tell "not given" from an empty text.
QVariant optionalText(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}

// The favourites rows hand their channels as a list of channel values; a
// member that is no channel makes the whole list unusable.
std::optional<RouteChannels> routeChannelsOf(const QVariant& value) {
    // A value that is already a RouteChannels is taken as it is; otherwise only a plain variant
    // list is read member by member. An empty list is valid and gives no channels.
    if (value.metaType() == QMetaType::fromType<RouteChannels>())
        return value.value<RouteChannels>();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    RouteChannels channels;
    for (const QVariant& member : value.toList()) {
        std::optional<Channel> channel = channelFromVariant(member);
        if (!channel)
            return std::nullopt;
        channels.channels.append(std::move(*channel));
    }
    return channels;
}

// The type is checked rather than converted: a number in the extra gives the fallback, not its
// digits. An empty text is still a text and is kept, so the fallback does not replace it.
QString extraText(const QVariant& extra, const QString& fallback) {
    return extra.typeId() == QMetaType::QString ? extra.toString() : fallback;
}

}  // namespace

RoutePage RoutePage::build(const QString& address, const QVariant& extra, quint64 key) {
    const RouteAddress parsed(address);
    RoutePage page;
    page.key = key;
    page.location = address;
    page.path = parsed.path();
    // Kept beside the arguments made from it, because Router::refresh hands it on when a redirect
    // rebuilds the page.
    page.extra = extra;

    // Without a match the page keeps its default kind, NotFound, and carries only the address for
    // display. The kind turns to Screen only once a route is found.
    const auto match = matchRoute(parsed.path());
    if (!match) {
        page.arguments.insert(QStringLiteral("address"), address);
        return page;
    }
    page.pattern = match->route->pattern;
    page.screen = match->route->screen;
    page.transition = match->route->transition;
    page.kind = Kind::Screen;

    // A reference into the page, as args is below: writing to args fills page.arguments directly,
    // and the two lambdas change the same page.
    const QString& pattern = page.pattern;
    QVariantMap& args = page.arguments;
    // The screen was already copied from the route, so it has to be cleared again here. Pattern
    // and transition stay those of the matched route.
    const auto notFound = [&page, &address] {
        page.kind = Kind::NotFound;
        page.screen.clear();
        page.arguments = {{QStringLiteral("address"), address}};
    };
    const auto invalidLink = [&page] {
        page.kind = Kind::InvalidLink;
        page.screen.clear();
        page.arguments.clear();
    };
    // Only the presence of the key counts, so "/channel/42?fromQuality=0" gives true just like
    // "fromQuality=1".
    const bool fromQuality = parsed.hasQueryItem(QStringLiteral("fromQuality"));

    // These texts have to equal the patterns in routeTable() exactly. A pattern without a branch,
    // such as "/home", gives a screen with no arguments.
    if (pattern == QLatin1String("/link-device")) {
        args.insert(QStringLiteral("code"), optionalText(parsed.queryValue(QStringLiteral("code"))));
    } else if (pattern == QLatin1String("/profiles")) {
        args.insert(QStringLiteral("manual"), optionalText(parsed.queryValue(QStringLiteral("manual"))));
    } else if (pattern == QLatin1String("/onboarding/profile")) {
        args.insert(QStringLiteral("source"), optionalText(parsed.queryValue(QStringLiteral("source"))));
    } else if (pattern == QLatin1String("/channel/:id")) {
        args.insert(QStringLiteral("channelId"), match->pathParams.value(QStringLiteral("id")));
        args.insert(QStringLiteral("fromQuality"), fromQuality);
    } else if (pattern == QLatin1String("/detail/:type/:tmdbId")) {
        const QString type = match->pathParams.value(QStringLiteral("type"));
        const auto tmdbId = parseInteger(match->pathParams.value(QStringLiteral("tmdbId")));
        // "/detail/movie/603" passes with tmdbId 603 as a number; "/detail/film/603" and
        // "/detail/movie/abc" both become invalid links. The type is compared with case, so
        // "Movie" fails too.
        if (!tmdbId || (type != QLatin1String("movie") && type != QLatin1String("series"))) {
            invalidLink();
            return page;
        }
        args.insert(QStringLiteral("tmdbId"), *tmdbId);
        args.insert(QStringLiteral("type"), type);
        args.insert(QStringLiteral("fromQuality"), fromQuality);
    } else if (pattern == QLatin1String("/actor/:personId")) {
        // In-app links always pass an integer; anything else is a broken link.
        const auto personId = parseInteger(match->pathParams.value(QStringLiteral("personId")));
        if (!personId) {
            invalidLink();
            return page;
        }
        args.insert(QStringLiteral("personId"), *personId);
    } else if (pattern == QLatin1String("/player")) {
        // The player takes its arguments from the extra alone, so opening "/player" without a
        // usable launch map ends as not found.
        const auto launch = PlayerLaunch::fromExtra(extra);
        if (!launch) {
            notFound();
            return page;
        }
        // Replaces the whole map, which is still empty at this point.
        args = launch->toMap();
    } else if (pattern == QLatin1String("/category/:catId")) {
        // An extra that is no map converts to an empty one, so the category still opens, with the
        // default name, no type and empty memberIds.
        const QVariantMap map = extra.toMap();
        args.insert(QStringLiteral("categoryId"), match->pathParams.value(QStringLiteral("catId")));
        args.insert(QStringLiteral("name"),
                    extraText(map.value(QStringLiteral("name")), QLatin1String(kDefaultCategoryName)));
        const QVariant type = map.value(QStringLiteral("type"));
        args.insert(QStringLiteral("type"), type.typeId() == QMetaType::QString ? type : QVariant());
        // A merged live category names its member categories, comma-joined.
        args.insert(QStringLiteral("memberIds"),
                    extraText(map.value(QStringLiteral("memberIds")), QString()));
    } else if (pattern == QLatin1String("/favorites")) {
        const QVariantMap map = extra.toMap();
        const std::optional<RouteChannels> channels = routeChannelsOf(map.value(QStringLiteral("channels")));
        // Stricter than the category page: the channels exist nowhere but in the extra, so without
        // a usable list there is nothing to show.
        if (extra.typeId() != QMetaType::QVariantMap || !channels) {
            notFound();
            return page;
        }
        args.insert(QStringLiteral("title"), extraText(map.value(QStringLiteral("title")), QString()));
        args.insert(QStringLiteral("channels"), QVariant::fromValue(*channels));
    } else if (pattern == QLatin1String("/lists/:listId")) {
        args.insert(QStringLiteral("listId"), match->pathParams.value(QStringLiteral("listId")));
        // Here the extra is the name itself, not a map holding it.
        args.insert(QStringLiteral("name"), extraText(extra, QLatin1String(kDefaultListName)));
    } else if (pattern == QLatin1String("/l/:token")) {
        args.insert(QStringLiteral("token"), match->pathParams.value(QStringLiteral("token")));
    } else if (pattern == QLatin1String("/subscriptions/:sourceListId")) {
        args.insert(QStringLiteral("sourceListId"), match->pathParams.value(QStringLiteral("sourceListId")));
        args.insert(QStringLiteral("title"), extraText(extra, QLatin1String(kDefaultListName)));
    }
    return page;
}

QVariantMap RoutePage::toVariantMap() const {
    QString kindName = QStringLiteral("screen");
    if (kind == Kind::NotFound)
        kindName = QStringLiteral("notFound");
    else if (kind == Kind::InvalidLink)
        kindName = QStringLiteral("invalidLink");
    // The extra is left out; the view gets only the arguments built from it.
    return {{QStringLiteral("key"), key},
            {QStringLiteral("kind"), kindName},
            {QStringLiteral("location"), location},
            {QStringLiteral("path"), path},
            {QStringLiteral("pattern"), pattern},
            {QStringLiteral("screen"), screen},
            {QStringLiteral("transition"), pageTransitionName(transition)},
            {QStringLiteral("arguments"), arguments}};
}

}  // namespace tavix
