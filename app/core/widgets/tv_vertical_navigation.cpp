/*
 * Pure geometry with no state: one function places the focused row, the other picks the next
 * element.
 */
#include "core/widgets/tv_vertical_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix::TvVerticalNavigation {

namespace {
constexpr double kCentreShare = 0.35;
constexpr double kGapBand = 50.0;
// Rows laid out edge to edge may overlap by rounding.
constexpr double kEdgeSlack = 1.0;
}  // namespace

double rowAlignment(double viewportHeight, double rowHeight) {
    if (viewportHeight <= 0)
        return kCentreShare;
    // A viewport of 1000 and a row of 300 give (350 - 150) / 1000 = 0.2; a row of 800 gives -0.05,
    // clamped to 0.
    return std::clamp((kCentreShare * viewportHeight - rowHeight / 2) / viewportHeight, 0.0, 1.0);
}

int chooseNeighbour(const QRectF& row, const QRectF& focused, const QList<QRectF>& candidates, bool down) {
    int chosen = -1;
    double bestGap = std::numeric_limits<double>::infinity();
    double bestDx = std::numeric_limits<double>::infinity();
    for (int i = 0; i < candidates.size(); ++i) {
        const QRectF& c = candidates[i];
        if (c.right() < row.left() || c.left() > row.right())
            continue;
        if (down ? c.top() < row.bottom() - kEdgeSlack : c.bottom() > row.top() + kEdgeSlack)
            continue;
        const double gap = down ? c.top() - row.bottom() : row.top() - c.bottom();
        const double dx = std::abs(c.center().x() - focused.center().x());
        // Starting from infinity, the first eligible candidate wins here.
        if (gap < bestGap - kGapBand) {
            chosen = i;
            bestGap = gap;
            bestDx = dx;
        } else if (gap < bestGap + kGapBand && dx < bestDx) {
            // bestGap stays as it is, so a chain of slightly farther candidates cannot widen the
            // band: with a best of 100, 150 is already out.
            chosen = i;
            bestDx = dx;
        }
    }
    return chosen;
}

}  // namespace tavix::TvVerticalNavigation
