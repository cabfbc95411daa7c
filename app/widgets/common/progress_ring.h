#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>

#include "painted_look.h"

namespace tavix {

// A ring filling the item: a full circle in `trackColor` and, over it, an arc
// in `arcColor` with round ends from `startAngle`, `sweepAngle` degrees long
// (both clockwise from 3 o'clock, as the screen's y axis runs down). Painted
// with QPainter, so it is antialiased on every scene graph backend; turning it
// with `rotation` repaints nothing.
class ProgressRing : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)
    Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle NOTIFY appearanceChanged)
    Q_PROPERTY(qreal sweepAngle READ sweepAngle WRITE setSweepAngle NOTIFY appearanceChanged)
public:
    explicit ProgressRing(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QColor trackColor() const { return m_trackColor; }
    QColor arcColor() const { return m_arcColor; }
    qreal strokeWidth() const { return m_strokeWidth; }
    qreal startAngle() const { return m_startAngle; }
    qreal sweepAngle() const { return m_sweepAngle; }

    void setTrackColor(const QColor& value) { assign(m_trackColor, value); }
    void setArcColor(const QColor& value) { assign(m_arcColor, value); }
    void setStrokeWidth(qreal value) { assign(m_strokeWidth, value); }
    void setStartAngle(qreal value) { assign(m_startAngle, value); }
    void setSweepAngle(qreal value) { assign(m_sweepAngle, value); }

private:
    QColor m_trackColor = Qt::transparent;
    QColor m_arcColor = Qt::white;
    qreal m_strokeWidth = 3;
    qreal m_startAngle = -90;
    qreal m_sweepAngle = 90;
};

}  // namespace tavix
