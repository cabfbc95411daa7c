#pragma once

#include <QString>
#include <optional>

namespace tavix {

enum class ThemeMode { Light, Dark, System };

// "light", "dark", "system": the stored names.
QString themeModeName(ThemeMode mode);
// The mode a stored text stands for: exactly "light" or "system", anything
// else dark.
ThemeMode themeModeFromStored(const QString& stored);
// Whether the dark theme shows in `mode`, given whether the platform's
// appearance is dark.
bool isDarkIn(ThemeMode mode, bool platformDark);

}  // namespace tavix
