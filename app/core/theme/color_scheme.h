#pragma once

#include "core/theme/theme_color.h"

namespace tavix {

// The roles of the toolkit's colour scheme that the theme sets; the roles it
// leaves alone keep the toolkit's defaults.
struct ColorScheme {
    bool dark = false;
    ThemeColor primary;
    ThemeColor onPrimary;
    ThemeColor primaryContainer;
    ThemeColor onPrimaryContainer;
    ThemeColor secondary;
    ThemeColor onSecondary;
    ThemeColor secondaryContainer;
    ThemeColor onSecondaryContainer;
    ThemeColor tertiary;
    ThemeColor onTertiary;
    ThemeColor surface;
    ThemeColor onSurface;
    ThemeColor surfaceDim;
    ThemeColor surfaceBright;
    ThemeColor surfaceContainerLowest;
    ThemeColor surfaceContainerLow;
    ThemeColor surfaceContainer;
    ThemeColor surfaceContainerHigh;
    ThemeColor surfaceContainerHighest;
    ThemeColor outline;
    ThemeColor outlineVariant;
    ThemeColor error;
    ThemeColor onError;
    ThemeColor shadow;

    bool operator==(const ColorScheme&) const = default;
};

}  // namespace tavix
