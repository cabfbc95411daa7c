#pragma once

#include <QList>
#include <QRectF>

namespace tavix {

// The geometry of remote navigation between the rows of a TV feed: where a
// row settles when focus enters it, and which element of the next row up or
// down takes focus.
namespace TvVerticalNavigation {

// Where the focused row settles, as an alignment of its box in a viewport of
// `viewportHeight` (0: top edge at the top, 1: bottom edge at the bottom): its
// centre at 35 % of the viewport where that fits, a tall row at the top.
double rowAlignment(double viewportHeight, double rowHeight);

// Among `candidates` (window rectangles in focus-traversal order), the one to
// focus when the arrow leaves `row` downwards (or upwards): it overlaps the row
// horizontally and lies wholly below (above) it; the nearest gap wins, and gaps
// within 50 px of the best compete by the horizontal distance of their centre to
// the centre of `focused`. Ties keep the earlier candidate; -1 when none counts.
int chooseNeighbour(const QRectF& row, const QRectF& focused, const QList<QRectF>& candidates, bool down);

}  // namespace TvVerticalNavigation
}  // namespace tavix
