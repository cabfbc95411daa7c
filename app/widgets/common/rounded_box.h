#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QPainterPath>

#include "painted_look.h"

namespace tavix {

// A box whose four corners each have their own radius (Rectangle gives all
// four the same one), filled and optionally outlined, solid or dashed.
// Painted with QPainter, so it is antialiased on every scene graph backend.
class RoundedBox : public PaintedLook {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal topLeft READ topLeft WRITE setTopLeft NOTIFY appearanceChanged)
    Q_PROPERTY(qreal topRight READ topRight WRITE setTopRight NOTIFY appearanceChanged)
    Q_PROPERTY(qreal bottomLeft READ bottomLeft WRITE setBottomLeft NOTIFY appearanceChanged)
    Q_PROPERTY(qreal bottomRight READ bottomRight WRITE setBottomRight NOTIFY appearanceChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)
    // Dash and gap lengths in stroke widths, as QPen takes them; empty draws
    // a solid outline.
    Q_PROPERTY(QList<qreal> dashPattern READ dashPattern WRITE setDashPattern NOTIFY appearanceChanged)
public:
    explicit RoundedBox(QQuickItem* parent = nullptr);

    // The outline of `rect` with each radius cut to half its shorter side, so
    // opposite corners never overlap; a negative radius counts as 0.
    static QPainterPath outline(const QRectF& rect, qreal topLeft, qreal topRight, qreal bottomRight,
                                qreal bottomLeft);

    void paint(QPainter* painter) override;

    qreal topLeft() const { return m_topLeft; }
    qreal topRight() const { return m_topRight; }
    qreal bottomLeft() const { return m_bottomLeft; }
    qreal bottomRight() const { return m_bottomRight; }
    QColor fillColor() const { return m_fillColor; }
    QColor strokeColor() const { return m_strokeColor; }
    qreal strokeWidth() const { return m_strokeWidth; }
    QList<qreal> dashPattern() const { return m_dashPattern; }

    void setTopLeft(qreal value) { assign(m_topLeft, value); }
    void setTopRight(qreal value) { assign(m_topRight, value); }
    void setBottomLeft(qreal value) { assign(m_bottomLeft, value); }
    void setBottomRight(qreal value) { assign(m_bottomRight, value); }
    void setFillColor(const QColor& value) { assign(m_fillColor, value); }
    void setStrokeColor(const QColor& value) { assign(m_strokeColor, value); }
    void setStrokeWidth(qreal value) { assign(m_strokeWidth, value); }
    void setDashPattern(const QList<qreal>& value) { assign(m_dashPattern, value); }

private:
    qreal m_topLeft = 0;
    qreal m_topRight = 0;
    qreal m_bottomLeft = 0;
    qreal m_bottomRight = 0;
    QColor m_fillColor = Qt::white;
    QColor m_strokeColor = Qt::transparent;
    qreal m_strokeWidth = 0;
    QList<qreal> m_dashPattern;
};

}  // namespace tavix
