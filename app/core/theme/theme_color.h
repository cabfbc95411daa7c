#pragma once

#include <QString>
#include <QtGlobal>

namespace tavix {

// An sRGB colour with alpha, kept apart from QColor so that the theme's rules
// (palettes, interpolation) live in the headless core.
struct ThemeColor {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 alpha = 255;

    // 0xAARRGGBB.
    static constexpr ThemeColor fromArgb(quint32 argb) {
        return {static_cast<quint8>((argb >> 16) & 0xFF), static_cast<quint8>((argb >> 8) & 0xFF),
                static_cast<quint8>(argb & 0xFF), static_cast<quint8>((argb >> 24) & 0xFF)};
    }
    // Opaque 0xRRGGBB.
    static constexpr ThemeColor fromRgb(quint32 rgb) { return fromArgb(0xFF000000u | rgb); }

    constexpr quint32 argb() const {
        return (quint32(alpha) << 24) | (quint32(red) << 16) | (quint32(green) << 8) | quint32(blue);
    }
    // The same colour at `opacity` (0..1) of full alpha.
    ThemeColor withOpacity(double opacity) const;
    // Each channel (alpha included) linearly from this to `other` at fraction t
    // (0 gives this, 1 gives other), rounded to the nearest step.
    ThemeColor lerp(const ThemeColor& other, double t) const;
    // "#AARRGGBB", the form QML colour properties accept.
    QString name() const;

    bool operator==(const ThemeColor&) const = default;
};

}  // namespace tavix
