#pragma once

#include <QList>

#include "core/theme/color_scheme.h"
#include "core/theme/tavix_extras.h"
#include "core/theme/tavix_text_theme.h"

namespace tavix {

// The seven colours a theme is built from besides its scheme and extras.
struct ThemePalette {
    ThemeColor indicator;        // navigation bar indicator
    ThemeColor navigationMuted;  // unselected navigation labels and icons
    ThemeColor background;       // page, canvas, app bar and navigation bar
    ThemeColor ink;              // base text colour and most foregrounds
    ThemeColor muted;            // hints, disabled filled-button text, switch thumb off
    ThemeColor label;            // floating labels of input fields
    ThemeColor strong;           // titles of app bars and dialogs, selected navigation

    bool operator==(const ThemePalette&) const = default;
};

// Shapes and spacing of the themed components, the same in both brightnesses.
struct ComponentMetrics {
    double cardRadius = 16;
    double navigationBarHeight = 64;
    double navigationIndicatorRadius = 12;
    double navigationIconSize = 24;
    double chipPaddingH = 10;
    double chipPaddingV = 6;
    double filledButtonRadius = 12;
    double filledButtonPaddingH = 24;
    double filledButtonPaddingV = 14;
    double outlinedButtonRadius = 12;
    double outlinedButtonPaddingH = 24;
    double outlinedButtonPaddingV = 10;
    double textButtonRadius = 8;
    double textButtonPaddingH = 12;
    double textButtonPaddingV = 8;
    double iconButtonRadius = 8;
    double dividerThickness = 1;
    double progressMinHeight = 3;
    double inputRadius = 12;
    double inputFocusedBorderWidth = 1.5;
    double inputPaddingH = 16;
    double inputPaddingV = 14;
    double bottomSheetRadius = 16;
    double dialogRadius = 16;
    double tooltipRadius = 8;
    double tooltipPaddingH = 8;
    double tooltipPaddingV = 6;
    double chipDisabledOpacity = 0.4;
};

// One complete theme of the toolkit.
struct ThemeData {
    ColorScheme scheme;
    TavixExtras extras;
    ThemePalette palette;
    QList<TextStyleSpec> textTheme;
    ComponentMetrics metrics;
};

// The light and dark themes: each built on first use and kept for the run, so
// later calls return the same object.
class TavixTheme {
public:
    static const ThemeData& light();
    static const ThemeData& dark();
    static const ThemeData& forBrightness(bool dark) { return dark ? TavixTheme::dark() : light(); }
};

}  // namespace tavix
