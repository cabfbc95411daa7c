/*
 * Turns a window's logical size into layout measures, and computes decode widths for images and
 * the target of a wheel scroll. Card and row sizes share one size class lookup, which tests the
 * width for TV before the shortest side for tablet. Nothing is stored: each result depends on the
 * arguments alone.
 */
#include "core/layout/responsive.h"

#include <algorithm>
#include <cmath>

namespace tavix {

Responsive::SizeClass Responsive::sizeClass(QSizeF window) {
    if (isTVLayout(window))
        return SizeClass::Tv;
    if (isTablet(window))
        return SizeClass::Tablet;
    return SizeClass::Phone;
}

bool Responsive::isTVLayout(QSizeF window) {
    return window.width() >= kTvMinWidth;
}

bool Responsive::isLargeScreen(QSizeF window) {
    return window.width() >= kLargeScreenMinWidth;
}

bool Responsive::isTablet(QSizeF window) {
    return std::min(window.width(), window.height()) >= kTabletMinShortestSide;
}

int Responsive::gridCrossAxisCount(QSizeF window, std::optional<int> max) {
    const double width = window.width();
    int count = 3;
    if (width >= 1600)
        count = 8;
    else if (width >= 1200)
        count = 6;
    else if (width >= 900)
        count = 5;
    else if (width >= 600)
        count = 4;
    // At width 1300 the count is 6: a max of 4 gives 4, a max of 8 leaves 6.
    if (max && *max < count)
        count = *max;
    return count;
}

double Responsive::horizontalPadding(QSizeF window) {
    return isTVLayout(window) ? 48.0 : 16.0;
}

namespace {
double bySizeClass(QSizeF window, double tv, double tablet, double phone) {
    switch (Responsive::sizeClass(window)) {
        case Responsive::SizeClass::Tv:
            return tv;
        case Responsive::SizeClass::Tablet:
            return tablet;
        case Responsive::SizeClass::Phone:
            break;
    }
    return phone;
}
}  // namespace

double Responsive::cardWidth(QSizeF window) {
    return bySizeClass(window, 180, 150, 130);
}

double Responsive::contentRowHeight(QSizeF window) {
    return bySizeClass(window, 332, 282, 252);
}

double Responsive::continueWatchingRowHeight(QSizeF window) {
    return bySizeClass(window, 260, 230, 200);
}

double Responsive::continueWatchingCardWidth(QSizeF window) {
    return bySizeClass(window, 220, 180, 150);
}

// TV follows the window's height, other layouts its width: 1920 x 1080 gives 972, a 400 wide phone
// 440.
double Responsive::heroSliderHeight(QSizeF window) {
    return isTVLayout(window) ? 0.9 * window.height() : 1.1 * window.width();
}

int imageMemCacheWidth(double logicalWidth, double devicePixelRatio) {
    const double pixels = std::round(logicalWidth * devicePixelRatio);
    // Negated so that NaN ends here too, before the cast to int.
    if (!(pixels >= 1.0))
        return 1;
    if (pixels > 500.0)
        return 500;
    return static_cast<int>(pixels);
}

int backdropDecodeWidth(double boxWidth, double boxHeight, double devicePixelRatio, int maxWidth) {
    // The larger of the box's own width and the width a 16:9 image needs to reach the box's
    // height: 400 x 300 at ratio 2 compares 800 with 1066.7 and yields 1067, if maxWidth allows.
    const double wanted = std::max(boxWidth * devicePixelRatio, boxHeight * devicePixelRatio * 16.0 / 9.0);
    if (!(wanted > 0))
        return 1;
    return static_cast<int>(std::ceil(std::min(wanted, double(std::max(1, maxWidth)))));
}

double shiftWheelScrollOffset(double offset, double minExtent, double maxExtent, double deltaY,
                              double deltaX) {
    const double delta = deltaY != 0.0 ? deltaY : deltaX;
    // std::clamp is undefined when its upper bound lies below its lower one, so an inverted range
    // collapses to minExtent.
    const double upper = std::max(minExtent, maxExtent);
    return std::clamp(offset + delta, minExtent, upper);
}

}  // namespace tavix
