/*
 * Paints a ring with QPainter from the properties whose setters request the repaint.
 */
#include "progress_ring.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

namespace tavix {

ProgressRing::ProgressRing(QQuickItem* parent) : PaintedLook(parent) {}

void ProgressRing::paint(QPainter* painter) {
    const qreal stroke = std::max<qreal>(0, m_strokeWidth);
    const qreal half = stroke / 2;
    // Half the stroke falls outside the path, so the circle is inset by it: a stroke of 3 in a 30
    // by 30 item leaves a 27 by 27 circle.
    const QRectF circle = QRectF(0, 0, width(), height()).adjusted(half, half, -half, -half);
    if (stroke <= 0 || circle.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    if (m_trackColor.alpha() > 0) {
        painter->setPen(QPen(m_trackColor, stroke));
        painter->drawEllipse(circle);
    }
    const qreal sweep = std::clamp<qreal>(m_sweepAngle, -360, 360);
    if (m_arcColor.alpha() > 0 && sweep != 0) {
        painter->setPen(QPen(m_arcColor, stroke, Qt::SolidLine, Qt::RoundCap));
        // QPainter counts angles anticlockwise.
        QPainterPath arc;
        // Start -90 and sweep 90 become 90 and -90: from 12 o'clock clockwise to 3.
        arc.arcMoveTo(circle, -m_startAngle);
        arc.arcTo(circle, -m_startAngle, -sweep);
        painter->drawPath(arc);
    }
}

}  // namespace tavix
