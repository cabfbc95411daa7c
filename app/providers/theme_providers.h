#pragma once

#include "base/state/providers.h"
#include "core/theme/theme_mode_notifier.h"

namespace tavix {

// The theme mode in force, kept for the whole run; its notifier stores the
// user's choice under "theme_mode".
extern const NotifierProvider<ThemeModeNotifier> themeModeProvider;

}  // namespace tavix
