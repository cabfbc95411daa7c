#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

namespace tavix {

// Keeps a newly focused element in view on the TV layout. Both operations
// wait until the current events are handled, so that they measure the layout
// that holds the element, and do nothing off the TV layout.
class TvFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Centres `item` in its nearest enclosing scrollable when that scrolls
    // horizontally (150 ms, ease-out cubic); vertical scrollables stay.
    Q_INVOKABLE void centerTvFocusedElement(QQuickItem* item);
    // Brings `item` into view in every enclosing vertical scrollable, its top
    // 15 % into the viewport.
    Q_INVOKABLE void ensureVerticalFocusVisible(QQuickItem* item);

    // Directional focus traversal: moves the focus from `from` to the nearest
    // focus stop (an item taking focus by Tab, shown and enabled) in the
    // direction of the arrow `key`. True when the focus moved.
    Q_INVOKABLE bool moveFocus(QQuickItem* from, int key);

    // Whether the window of `item` is in the TV layout.
    static bool itemInTvLayout(const QQuickItem* item);
};

}  // namespace tavix
