/*
 * Turns an image id into a picture in three steps: the id is parsed into a look, the look is
 * written out as an SVG document with one path, and QtSvg draws that document onto a transparent
 * image. An id that fails to parse, or a document the renderer refuses, gives a null image.
 * Nothing is kept here between requests.
 */
#include "vector_icon_provider.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QSvgRenderer>
#include <QUrl>

#include <optional>

namespace tavix {

namespace {

struct IconLook {
    bool filled = false;
    double strokeWidth = 2;
    QColor color;
    QString pathData;
};

std::optional<IconLook> parseLook(const QString& id) {
    // The path data is percent-encoded and holds no "/" of its own.
    const QStringList parts = id.split(QLatin1Char('/'));
    // "stroke/1.5/ff0000/M4%2012h16" splits into four parts; an unencoded slash in the path would
    // make a fifth and fail the id.
    if (parts.size() != 4)
        return std::nullopt;
    IconLook look;
    if (parts[0] == QLatin1String("fill"))
        look.filled = true;
    else if (parts[0] != QLatin1String("stroke"))
        return std::nullopt;
    bool number = false;
    look.strokeWidth = parts[1].toDouble(&number);
    if (!number || !(look.strokeWidth > 0) || look.strokeWidth > VectorIconProvider::kGrid)
        return std::nullopt;
    look.color = QColor::fromString(QLatin1Char('#') + parts[2]);
    if (!look.color.isValid())
        return std::nullopt;
    look.pathData = QUrl::fromPercentEncoding(parts[3].toUtf8()).trimmed();
    if (look.pathData.isEmpty())
        return std::nullopt;
    return look;
}

QByteArray svgDocument(const IconLook& look) {
    // Alpha travels separately from the colour: "80ff0000" becomes #ff0000 with an opacity of
    // 0.502.
    const QString colour = look.color.name(QColor::HexRgb);
    const QString opacity = QString::number(look.color.alphaF(), 'g', 4);
    // The path data goes into an attribute, escaped so it stays one.
    const QString path = look.pathData.toHtmlEscaped();
    const QString paint =
        look.filled ? QStringLiteral(R"(fill="%1" fill-opacity="%2" fill-rule="evenodd")").arg(colour, opacity)
                    : QStringLiteral(R"(fill="none" stroke="%1" stroke-opacity="%2" stroke-width="%3" )"
                                     R"(stroke-linecap="round" stroke-linejoin="round")")
                          .arg(colour, opacity, QString::number(look.strokeWidth, 'g', 6));
    // One arg() call substitutes the three values in a single pass, so a "%1" inside the path text
    // is not taken for a placeholder.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %1 %1">)"
                          R"(<path d="%2" %3/></svg>)")
        .arg(QString::number(VectorIconProvider::kGrid), path, paint)
        .toUtf8();
}

}  // namespace

QImage VectorIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // The sides fall back separately: a request of 48 x 0 gives 48 x 24.
    const QSize target(requestedSize.width() > 0 ? requestedSize.width() : kGrid,
                       requestedSize.height() > 0 ? requestedSize.height() : kGrid);
    if (size)
        *size = target;
    const std::optional<IconLook> look = parseLook(id);
    if (!look)
        return {};
    QSvgRenderer renderer(svgDocument(*look));
    if (!renderer.isValid())
        return {};
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    return image;
}

void VectorIconProvider::installOn(QQmlEngine* engine) {
    if (!engine || engine->imageProvider(QLatin1String(kId)))
        return;
    engine->addImageProvider(QLatin1String(kId), new VectorIconProvider);
}

}  // namespace tavix
