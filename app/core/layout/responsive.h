#pragma once

#include <QSizeF>
#include <optional>

namespace tavix {

// Which layout a screen uses, decided from the logical size of its window
// alone (never from the device type). Every call reads the size it is given,
// so a screen rebuilt after a resize gets the new class at once.
class Responsive {
public:
    static constexpr double kTvMinWidth = 1200.0;
    static constexpr double kLargeScreenMinWidth = 840.0;
    static constexpr double kTabletMinShortestSide = 600.0;

    enum class SizeClass { Phone, Tablet, Tv };

    // TV first, then tablet: a 1300 x 500 window is TV, 1100 x 550 a phone.
    static SizeClass sizeClass(QSizeF window);

    static bool isTVLayout(QSizeF window);
    static bool isLargeScreen(QSizeF window);
    // The shortest-side test alone; card sizes ask isTVLayout first.
    static bool isTablet(QSizeF window);

    // 8 / 6 / 5 / 4 / 3 columns by width; `max` only ever lowers the count.
    static int gridCrossAxisCount(QSizeF window, std::optional<int> max = std::nullopt);

    static double horizontalPadding(QSizeF window);
    static double cardWidth(QSizeF window);
    static double contentRowHeight(QSizeF window);
    static double continueWatchingRowHeight(QSizeF window);
    static double continueWatchingCardWidth(QSizeF window);
    static double heroSliderHeight(QSizeF window);
};

// Width in device pixels at which a poster image is decoded and kept in
// memory: the logical width times the pixel ratio, rounded half away from
// zero, within 1..500.
int imageMemCacheWidth(double logicalWidth, double devicePixelRatio);

// Width in device pixels at which a 16:9 backdrop cropped to cover a box is
// decoded: enough to cover the box at the screen's density, also when the box
// is taller than 16:9, never above `maxWidth` (1 for an empty box). An image
// that crops is scaled up to its source size, so a size above what is drawn
// costs memory and shows nothing more.
int backdropDecodeWidth(double boxWidth, double boxHeight, double devicePixelRatio, int maxWidth);

// Where a horizontal row lands after a Shift-wheel turn: the vertical delta
// when it is not zero, else the horizontal one, added to the offset and kept
// within the row's extent. Deltas follow the row's scrolling direction (a
// positive delta moves towards the end).
double shiftWheelScrollOffset(double offset, double minExtent, double maxExtent, double deltaY,
                              double deltaX);

}  // namespace tavix
