/*
 * Assembles the light and dark themes from literal colour tables. Each table is turned into a
 * colour scheme and a palette by position, then joined with the matching extras and with text
 * styles made from the palette's ink colour. The results sit in function-local statics, and the
 * component metrics keep their defaults in both.
 */
#include "core/theme/tavix_theme.h"

#include <array>

namespace tavix {

namespace {

// The index in the array decides the role, so the tables below must keep this order. A table with
// fewer than 24 entries still compiles: the rest become 0, which rgb() turns into opaque black.
ColorScheme makeScheme(bool dark, const std::array<quint32, 24>& c) {
    const auto rgb = [&](int i) { return ThemeColor::fromRgb(c[i]); };
    ColorScheme s;
    s.dark = dark;
    s.primary = rgb(0);
    s.onPrimary = rgb(1);
    s.primaryContainer = rgb(2);
    s.onPrimaryContainer = rgb(3);
    s.secondary = rgb(4);
    s.onSecondary = rgb(5);
    s.secondaryContainer = rgb(6);
    s.onSecondaryContainer = rgb(7);
    s.tertiary = rgb(8);
    s.onTertiary = rgb(9);
    s.surface = rgb(10);
    s.onSurface = rgb(11);
    s.surfaceDim = rgb(12);
    s.surfaceBright = rgb(13);
    s.surfaceContainerLowest = rgb(14);
    s.surfaceContainerLow = rgb(15);
    s.surfaceContainer = rgb(16);
    s.surfaceContainerHigh = rgb(17);
    s.surfaceContainerHighest = rgb(18);
    s.outline = rgb(19);
    s.outlineVariant = rgb(20);
    s.error = rgb(21);
    s.onError = rgb(22);
    s.shadow = rgb(23);
    return s;
}

// Order: indicator, navigationMuted, background, ink, muted, label, strong.
ThemePalette makePalette(const std::array<quint32, 7>& c) {
    return {ThemeColor::fromRgb(c[0]), ThemeColor::fromRgb(c[1]), ThemeColor::fromRgb(c[2]),
            ThemeColor::fromRgb(c[3]), ThemeColor::fromRgb(c[4]), ThemeColor::fromRgb(c[5]),
            ThemeColor::fromRgb(c[6])};
}

// The same steps for both brightnesses.
ThemeData buildTheme(ColorScheme scheme, const TavixExtras& extras, ThemePalette palette) {
    ThemeData theme;
    theme.scheme = scheme;
    theme.extras = extras;
    theme.palette = palette;
    // The text styles take their colour here, so changing the palette's ink later would not
    // recolour them.
    theme.textTheme = TavixTextTheme::build(palette.ink);
    return theme;
}

}  // namespace

const ThemeData& TavixTheme::light() {
    // The palette repeats colours found elsewhere in the theme: background and ink equal the
    // scheme's surface and onSurface, and strong equals the extras' textPrimary. Change such a
    // colour in each place.
    static const ThemeData theme = buildTheme(
        makeScheme(false, {0x2F2922, 0xF0EBE4, 0x231F19, 0xF0EBE4, 0xDBD2C2, 0x393026, 0xE9E2D6, 0x393026,
                           0xCEC3B0, 0x1E1813, 0xF4F0E9, 0x393026, 0xDBD2C2, 0xFCFAF6, 0xFCFAF6, 0xF4F0E9,
                           0xE9E2D6, 0xDBD2C2, 0xCEC3B0, 0xA29478, 0xCEC3B0, 0xA63220, 0x1E1813, 0x000000}),
        TavixExtras::light(),
        makePalette({0xDBD2C2, 0x7A6E60, 0xF4F0E9, 0x393026, 0x7A6E60, 0x5B5042, 0x1E1813}));
    return theme;
}

const ThemeData& TavixTheme::dark() {
    static const ThemeData theme = buildTheme(
        makeScheme(true, {0xF2EBE0, 0x1D1A17, 0xE3DAC8, 0x1D1A17, 0x34302D, 0xDFD7D0, 0x2A2724, 0xDFD7D0,
                          0x3F3B37, 0xF5EFE9, 0x221F1C, 0xDFD7D0, 0x1A1815, 0x3F3B37, 0x1A1815, 0x221F1C,
                          0x2A2724, 0x34302D, 0x3F3B37, 0x534F4A, 0x3F3B37, 0xCD4A2C, 0xF5EFE9, 0x000000}),
        TavixExtras::dark(),
        makePalette({0x34302D, 0x857C75, 0x221F1C, 0xDFD7D0, 0x857C75, 0xB1A8A1, 0xF5EFE9}));
    return theme;
}

}  // namespace tavix
