#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/player/subtitle_style.h"

namespace tavix {

// The text style of the video view's subtitle overlay, derived from a
// SubtitleStyle. QML draws the overlay from these values; colours are
// "#AARRGGBB" texts, which QML takes as colours.
class SubtitleOverlayStyle {
public:
    static constexpr double kBaseFontSize = 32.0;
    static constexpr double kMinFontSize = 8.0;
    static constexpr double kMaxFontSize = 96.0;
    static constexpr double kLineHeightFactor = 1.4;

    // A copy of the text drawn without blur under it, offset by (dx, dy).
    struct Shadow {
        double dx = 0;
        double dy = 0;
        QString color;
        bool operator==(const Shadow&) const = default;
    };

    QString textColor = QStringLiteral("#FFFFFFFF");
    bool backgroundVisible = false;
    QString backgroundColor = QStringLiteral("#00000000");
    QList<Shadow> shadows;
    // Empty: the view's default font.
    QString fontFamily;
    double fontPixelSize = kBaseFontSize;
    double lineHeight = kBaseFontSize * kLineHeightFactor;
    double sideMargin = 16;
    double bottomMargin = 24;

    static SubtitleOverlayStyle from(const SubtitleStyle& style);

    // The form QML reads: one key per field, named as the field; "shadows" is
    // a list of maps with "x", "y" and "color".
    QVariantMap toVariantMap() const;

    bool operator==(const SubtitleOverlayStyle&) const = default;
};

}  // namespace tavix
