/*
 * Builds the theme mode's notifier over the token storage, which is read and not watched.
 */
#include "providers/theme_providers.h"

#include "providers/api_providers.h"

namespace tavix {

const NotifierProvider<ThemeModeNotifier> themeModeProvider(
    "themeModeProvider",
    [](Ref& ref) { return std::make_unique<ThemeModeNotifier>(ref.read(tokenStorageProvider)); },
    Lifetime::KeepAlive);

}  // namespace tavix
