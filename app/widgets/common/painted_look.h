#pragma once

#include <QQuickPaintedItem>

namespace tavix {

// A painted item whose look is a handful of plain properties: setting one to
// a new value announces the change and repaints. Antialiased.
class PaintedLook : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit PaintedLook(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) { setAntialiasing(true); }

Q_SIGNALS:
    void appearanceChanged();

protected:
    template <typename T>
    void assign(T& member, const T& value) {
        if (member == value)
            return;
        member = value;
        Q_EMIT appearanceChanged();
        update();
    }
};

}  // namespace tavix
