/*
 * Hands QML's plain numbers on to the shared layout functions, packing width and height into a
 * size where one is expected, and keeps no state of its own.
 */
#include "responsive_qml.h"

#include "core/layout/responsive.h"

namespace tavix {

bool ResponsiveQml::isTVLayout(double width) const {
    // The height goes in as 0 here and in the other methods that take a width alone, so a binding
    // to them need not follow the window's height.
    return Responsive::isTVLayout({width, 0});
}
bool ResponsiveQml::isLargeScreen(double width) const {
    return Responsive::isLargeScreen({width, 0});
}
bool ResponsiveQml::isTablet(double width, double height) const {
    return Responsive::isTablet({width, height});
}
int ResponsiveQml::gridCrossAxisCount(double width, int max) const {
    // The number becomes an optional: 4 is passed on as a limit of 4, while 0 (the default
    // argument) or -1 becomes an empty one.
    return Responsive::gridCrossAxisCount({width, 0}, max >= 1 ? std::optional<int>(max) : std::nullopt);
}
double ResponsiveQml::horizontalPadding(double width) const {
    return Responsive::horizontalPadding({width, 0});
}
double ResponsiveQml::cardWidth(double width, double height) const {
    return Responsive::cardWidth({width, height});
}
double ResponsiveQml::contentRowHeight(double width, double height) const {
    return Responsive::contentRowHeight({width, height});
}
double ResponsiveQml::continueWatchingRowHeight(double width, double height) const {
    return Responsive::continueWatchingRowHeight({width, height});
}
double ResponsiveQml::continueWatchingCardWidth(double width, double height) const {
    return Responsive::continueWatchingCardWidth({width, height});
}
double ResponsiveQml::heroSliderHeight(double width, double height) const {
    return Responsive::heroSliderHeight({width, height});
}
int ResponsiveQml::imageMemCacheWidth(double logicalWidth, double devicePixelRatio) const {
    // The namespace is needed here and in the two methods below: the bare name would find the
    // member first, and the method would call itself without end.
    return tavix::imageMemCacheWidth(logicalWidth, devicePixelRatio);
}
int ResponsiveQml::backdropDecodeWidth(double boxWidth, double boxHeight, double devicePixelRatio,
                                       int maxWidth) const {
    return tavix::backdropDecodeWidth(boxWidth, boxHeight, devicePixelRatio, maxWidth);
}
double ResponsiveQml::shiftWheelScrollOffset(double offset, double minExtent, double maxExtent, double deltaY,
                                             double deltaX) const {
    return tavix::shiftWheelScrollOffset(offset, minExtent, maxExtent, deltaY, deltaX);
}

}  // namespace tavix
