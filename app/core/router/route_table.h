#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tavix {

// How a page enters and leaves the stack.
enum class PageTransition { Default, Slide, Fade };

// "default", "slide" or "fade".
QString pageTransitionName(PageTransition transition);

// One entry of the route table: a path pattern whose ":name" segments are
// path parameters, its transition and the screen it builds.
struct RouteDefinition {
    QString pattern;
    PageTransition transition = PageTransition::Default;
    QString screen;
};

// A path matched against the route table.
struct RouteMatch {
    const RouteDefinition* route = nullptr;
    // Percent-decoded values of the pattern's ":name" segments.
    QHash<QString, QString> pathParams;
};

// Every page of the app, in matching order.
const std::vector<RouteDefinition>& routeTable();

// The first route whose pattern matches `path` (a path without query), or
// none. Segments compare exactly; a parameter matches one non-empty segment.
std::optional<RouteMatch> matchRoute(const QString& path);

}  // namespace tavix
