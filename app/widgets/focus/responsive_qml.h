#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tavix {

// Responsive for QML. Views pass their window's size (Window.width and
// Window.height), so their bindings follow every resize.
class ResponsiveQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Responsive)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE bool isTVLayout(double width) const;
    Q_INVOKABLE bool isLargeScreen(double width) const;
    Q_INVOKABLE bool isTablet(double width, double height) const;
    // `max` below 1 means none.
    Q_INVOKABLE int gridCrossAxisCount(double width, int max = 0) const;
    Q_INVOKABLE double horizontalPadding(double width) const;
    Q_INVOKABLE double cardWidth(double width, double height) const;
    Q_INVOKABLE double contentRowHeight(double width, double height) const;
    Q_INVOKABLE double continueWatchingRowHeight(double width, double height) const;
    Q_INVOKABLE double continueWatchingCardWidth(double width, double height) const;
    Q_INVOKABLE double heroSliderHeight(double width, double height) const;
    // Device pixels at which a poster `logicalWidth` wide is decoded.
    Q_INVOKABLE int imageMemCacheWidth(double logicalWidth, double devicePixelRatio) const;
    // Device pixels at which a backdrop covering a box is decoded.
    Q_INVOKABLE int backdropDecodeWidth(double boxWidth, double boxHeight, double devicePixelRatio,
                                        int maxWidth) const;
    Q_INVOKABLE double shiftWheelScrollOffset(double offset, double minExtent, double maxExtent,
                                              double deltaY, double deltaX) const;
};

}  // namespace tavix
