#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/theme/theme_color.h"

namespace tavix {

// One text style: the family asked for first and the installed family of the
// same character used where it is missing, size in logical pixels, weight on
// the 100..900 scale, letter spacing in pixels (none when absent) and line
// height as a multiple of the size.
struct TextStyleSpec {
    QString name;
    QString family;
    QString fallbackFamily;
    double size = 14;
    int weight = 400;
    std::optional<double> letterSpacing;
    double lineHeight = 1.0;
    ThemeColor color;

    bool operator==(const TextStyleSpec&) const = default;
};

// The typography of both themes, from two families: a display family for
// display and headline styles and a text family for the rest.
class TavixTextTheme {
public:
    static constexpr auto kDisplayFamily = "Bricolage Grotesque";
    static constexpr auto kDisplayFallback = "Manrope";
    static constexpr auto kTextFamily = "Onest";
    static constexpr auto kTextFallback = "Inter";

    // The fifteen styles (displayLarge … labelSmall, in that order) in `base`.
    static QList<TextStyleSpec> build(ThemeColor base);
    // The style called `name` in `base`, or nothing for an unknown name.
    static std::optional<TextStyleSpec> style(const QString& name, ThemeColor base);
    // A display-family style for big titles: letter spacing -0.05 x size, line height 1.0.
    static TextStyleSpec displayGlyph(ThemeColor color, int weight, double size);
};

}  // namespace tavix
