/*
 * Builds a path with four separate corner radii and paints it with the fill and outline that are
 * visible. The path is made from the inset rectangle, so radii are cut against that smaller size.
 */
#include "rounded_box.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace tavix {

RoundedBox::RoundedBox(QQuickItem* parent) : PaintedLook(parent) {}

QPainterPath RoundedBox::outline(const QRectF& rect, qreal topLeft, qreal topRight, qreal bottomRight,
                                 qreal bottomLeft) {
    // In a 40 by 20 rectangle the limit is 10, so a radius of 15 is drawn as 10.
    const qreal largest = std::max<qreal>(0, std::min(rect.width(), rect.height()) / 2);
    const auto cut = [largest](qreal radius) { return std::clamp<qreal>(radius, 0, largest); };
    const qreal tl = cut(topLeft), tr = cut(topRight), br = cut(bottomRight), bl = cut(bottomLeft);

    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // The rectangle bounds the corner's whole circle; the arc starts at its top and the negative
    // sweep runs clockwise. With radius 0 it has no size and adds no arc, leaving a square corner.
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void RoundedBox::paint(QPainter* painter) {
    const bool stroked = m_strokeWidth > 0 && m_strokeColor.alpha() > 0;
    // The outline runs inside the box: a painted item shows nothing beyond
    // its bounds.
    const qreal inset = stroked ? m_strokeWidth / 2 : 0;
    const QRectF rect = QRectF(0, 0, width(), height()).adjusted(inset, inset, -inset, -inset);
    // A stroke as wide as the box leaves no rectangle, and then the fill is not drawn either.
    if (rect.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::NoPen);
    if (stroked) {
        // Miter joins keep corners of radius 0 sharp.
        pen = QPen(m_strokeColor, m_strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (!m_dashPattern.isEmpty())
            pen.setDashPattern(m_dashPattern);
    }
    painter->setPen(pen);
    painter->setBrush(m_fillColor.alpha() > 0 ? QBrush(m_fillColor) : QBrush(Qt::NoBrush));
    painter->drawPath(outline(rect, m_topLeft, m_topRight, m_bottomRight, m_bottomLeft));
}

}  // namespace tavix
