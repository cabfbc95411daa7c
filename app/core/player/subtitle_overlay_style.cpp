/*
 * Works out what the overlay draws from a SubtitleStyle and packs it for QML. from() resolves
 * names to colours, picks either a background box or an edge made of offset text copies, and
 * limits the font size; toVariantMap() then only repackages the result.
 */
#include "core/player/subtitle_overlay_style.h"

#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace tavix {

namespace {
// Black at 85 % opacity (0.85 x 255, rounded).
const QString kShadowColor = QStringLiteral("#D9000000");
constexpr double kOutlineOffset = 1.5;
constexpr double kShadowOffset = 2.0;
}  // namespace

SubtitleOverlayStyle SubtitleOverlayStyle::from(const SubtitleStyle& style) {
    SubtitleOverlayStyle overlay;
    overlay.textColor = style.textColorValue();
    overlay.backgroundVisible = style.paintsBackground();
    overlay.backgroundColor =
        overlay.backgroundVisible ? style.backgroundValue() : QStringLiteral("#00000000");
    // Box and edge exclude each other: with a visible background the shadow list stays empty,
    // whatever the edge type.
    if (!overlay.backgroundVisible) {
        if (style.edgeType == QLatin1String("outline")) {
            const QString color = style.outlineColor();
            // Four copies, one towards each corner at 1.5 left or right and 1.5 up or down,
            // together form the outline.
            for (const double dy : {-kOutlineOffset, kOutlineOffset}) {
                for (const double dx : {-kOutlineOffset, kOutlineOffset})
                    overlay.shadows.append({dx, dy, color});
            }
        } else if (style.edgeType != QLatin1String("none")) {
            // An unknown edge type lands here too and gets the shadow, as it does in
            // SubtitleStyle::toMpvProps().
            overlay.shadows.append({kShadowOffset, kShadowOffset, kShadowColor});
        }
    }
    overlay.fontFamily = style.namedFontFamily().value_or(QString());
    const double size = style.scale * kBaseFontSize;
    // NaN is caught first because std::clamp would hand it back unchanged. A scale of 2.0 gives
    // 64, 0.1 gives 3.2 and is raised to 8, and 4.0 gives 128 and is cut to 96.
    overlay.fontPixelSize = std::isnan(size) ? kBaseFontSize : std::clamp(size, kMinFontSize, kMaxFontSize);
    overlay.lineHeight = overlay.fontPixelSize * kLineHeightFactor;
    return overlay;
}

QVariantMap SubtitleOverlayStyle::toVariantMap() const {
    QVariantList shadowList;
    for (const Shadow& shadow : shadows) {
        shadowList.append(QVariantMap{{QStringLiteral("x"), shadow.dx},
                                      {QStringLiteral("y"), shadow.dy},
                                      {QStringLiteral("color"), shadow.color}});
    }
    return {{QStringLiteral("textColor"), textColor},
            {QStringLiteral("backgroundVisible"), backgroundVisible},
            {QStringLiteral("backgroundColor"), backgroundColor},
            {QStringLiteral("shadows"), shadowList},
            {QStringLiteral("fontFamily"), fontFamily},
            {QStringLiteral("fontPixelSize"), fontPixelSize},
            {QStringLiteral("lineHeight"), lineHeight},
            {QStringLiteral("sideMargin"), sideMargin},
            {QStringLiteral("bottomMargin"), bottomMargin}};
}

}  // namespace tavix
