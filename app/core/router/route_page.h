#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "core/router/route_table.h"

namespace tavix {

// One page of the router's stack: what the view builds for an address.
struct RoutePage {
    enum class Kind {
        // A screen of the route table with its arguments.
        Screen,
        // No route matches the address, or a page's required arguments are missing.
        NotFound,
        // A detail or actor link whose ids are not valid.
        InvalidLink,
    };

    // Unique within the router's run; the view keys its page by it.
    quint64 key = 0;
    Kind kind = Kind::NotFound;
    // The full address as navigated to.
    QString location;
    QString path;
    // The matched pattern ("/channel/:id"), empty when none matched.
    QString pattern;
    // The screen of the route ("ChannelDetailScreen"), empty for the pages
    // of the router itself.
    QString screen;
    PageTransition transition = PageTransition::Default;
    // The screen's arguments by name, built from path, query and extra.
    QVariantMap arguments;
    QVariant extra;

    // Builds the page of `address`.
    static RoutePage build(const QString& address, const QVariant& extra, quint64 key);

    // Everything above as a map for the view ("kind" as "screen",
    // "notFound" or "invalidLink", "transition" by name).
    QVariantMap toVariantMap() const;
};

// Defaults of the pages whose names come with the extra; fixed English texts.
inline constexpr auto kDefaultCategoryName = "Category";
inline constexpr auto kDefaultListName = "List";

}  // namespace tavix
