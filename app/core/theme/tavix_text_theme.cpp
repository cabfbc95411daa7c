/*
 * Builds text styles from two small helpers, one per font family, that fix what the family's
 * styles share and take the rest as arguments. The full list is made afresh in the caller's colour
 * on every call, and the lookup by name searches such a list. The large glyph style comes straight
 * from the display helper and is not in the list, so looking up "displayGlyph" finds nothing.
 */
#include "core/theme/tavix_text_theme.h"

namespace tavix {

namespace {

// The values fill TextStyleSpec in the order its fields are declared, so reordering those fields
// would misplace them here.
TextStyleSpec display(const char* name, double size, int weight, double spacing, double lineHeight,
                      ThemeColor color) {
    return {QString::fromLatin1(name),
            QString::fromLatin1(TavixTextTheme::kDisplayFamily),
            QString::fromLatin1(TavixTextTheme::kDisplayFallback),
            size,
            weight,
            spacing,
            lineHeight,
            color};
}

// Line height is fixed at 1.55, so an 18 pixel style gets lines of 27.9 pixels. An absent spacing
// stays distinct from a spacing of 0.
TextStyleSpec text(const char* name, double size, int weight, std::optional<double> spacing,
                   ThemeColor color) {
    return {QString::fromLatin1(name),
            QString::fromLatin1(TavixTextTheme::kTextFamily),
            QString::fromLatin1(TavixTextTheme::kTextFallback),
            size,
            weight,
            spacing,
            1.55,
            color};
}

}  // namespace

QList<TextStyleSpec> TavixTextTheme::build(ThemeColor base) {
    return {
        display("displayLarge", 64, 700, -2.2, 0.95, base),
        display("displayMedium", 44, 600, -1.1, 1.0, base),
        display("displaySmall", 30, 600, -0.45, 1.05, base),
        display("headlineLarge", 22, 600, -0.33, 1.05, base),
        display("headlineMedium", 18, 600, -0.18, 1.05, base),
        display("headlineSmall", 16, 600, -0.1, 1.05, base),
        text("titleLarge", 18, 600, std::nullopt, base),
        text("titleMedium", 16, 500, std::nullopt, base),
        text("titleSmall", 15, 500, std::nullopt, base),
        text("bodyLarge", 18, 400, std::nullopt, base),
        text("bodyMedium", 16, 400, std::nullopt, base),
        text("bodySmall", 13, 400, std::nullopt, base),
        text("labelLarge", 16, 600, 0.08, base),
        text("labelMedium", 13, 500, 0.02, base),
        text("labelSmall", 11, 500, 0.04, base),
    };
}

std::optional<TextStyleSpec> TavixTextTheme::style(const QString& name, ThemeColor base) {
    // Names match exactly, including case.
    for (const TextStyleSpec& spec : build(base)) {
        if (spec.name == name)
            return spec;
    }
    return std::nullopt;
}

TextStyleSpec TavixTextTheme::displayGlyph(ThemeColor color, int weight, double size) {
    // Spacing grows with the size: at 40 pixels it is -2.
    return display("displayGlyph", size, weight, -0.05 * size, 1.0, color);
}

}  // namespace tavix
