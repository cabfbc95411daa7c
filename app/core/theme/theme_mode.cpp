/*
 * Converts the theme mode to and from its stored name and resolves it to dark or light, with dark
 * as the answer for whatever matches no other case.
 */
#include "core/theme/theme_mode.h"

namespace tavix {

QString themeModeName(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::Light:
            return QStringLiteral("light");
        case ThemeMode::System:
            return QStringLiteral("system");
        case ThemeMode::Dark:
            break;
    }
    return QStringLiteral("dark");
}

ThemeMode themeModeFromStored(const QString& stored) {
    // The comparison is case-sensitive, so "Light" gives Dark.
    if (stored == QLatin1String("light"))
        return ThemeMode::Light;
    if (stored == QLatin1String("system"))
        return ThemeMode::System;
    return ThemeMode::Dark;
}

bool isDarkIn(ThemeMode mode, bool platformDark) {
    switch (mode) {
        case ThemeMode::Light:
            return false;
        case ThemeMode::System:
            return platformDark;
        case ThemeMode::Dark:
            break;
    }
    // Also reached by a value outside the enum.
    return true;
}

}  // namespace tavix
