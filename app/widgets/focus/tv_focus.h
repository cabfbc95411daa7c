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

    // Rows of a TV feed (TvCenteredRow). centerRow scrolls the nearest vertical
    // scrollable so that `row` settles in the upper half of the view (260 ms,
    // ease-out cubic). moveToNeighbourRow moves the focus, for an arrow up or
    // down that left `row` unhandled, to the element of the next row whose
    // centre is nearest the focused one's; false when there is none. Both do
    // nothing off the TV layout.
    Q_INVOKABLE void centerRow(QQuickItem* row);
    Q_INVOKABLE bool moveToNeighbourRow(QQuickItem* row, int key);

    // The last focused card of a content row (TvRowFocusMemory); -1 when unknown.
    Q_INVOKABLE void rememberRowFocus(const QString& rowKey, int index);
    Q_INVOKABLE int rememberedRowFocus(const QString& rowKey) const;

    // Gives `item` the keys only when nothing below the window holds them:
    // focus held by nobody, or by `item` or one of its ancestors (the window's
    // content, a page stack), is free; focus in a page pushed on top or in a
    // row beside `item` stays where it is. True when the active focus is in
    // `item` afterwards (on it or inside it).
    Q_INVOKABLE bool takeFreeFocus(QQuickItem* item);
    // Whether `scope` may still place the keys inside itself: they are held by
    // nobody, by `scope` or something in it, or by one of its ancestors. A
    // page the keys have left (Back handed them to the page below while this
    // one slides out) may not.
    Q_INVOKABLE bool mayPlaceFocus(QQuickItem* scope) const;
    // Gives the keys back to `opener` as `leaving` (a closing sheet) lets
    // them go: when they are held by nobody, by one of the opener's holders
    // (the window's root while the sheet slides away) or inside `leaving`.
    // Keys the viewer has already moved elsewhere stay there. True when the
    // opener holds them afterwards.
    Q_INVOKABLE bool returnFocus(QQuickItem* opener, QQuickItem* leaving);

    // Whether the window of `item` is in the TV layout.
    static bool itemInTvLayout(const QQuickItem* item);
};

}  // namespace tavix
