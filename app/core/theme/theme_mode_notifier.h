#pragma once

#include <memory>

#include "base/state/state_notifier.h"
#include "core/auth/token_storage.h"
#include "core/theme/theme_mode.h"

namespace tavix {

// Which of light, dark or system is in force. Starts dark and loads the stored
// choice in the background; when the load finds a stored text it wins, even
// over a choice made while it ran.
class ThemeModeNotifier : public StateNotifier<ThemeMode> {
    Q_OBJECT
public:
    explicit ThemeModeNotifier(std::shared_ptr<TokenStorage> storage);

    // Takes effect at once; the name is stored without waiting, and a failed
    // write is not reported.
    void setThemeMode(ThemeMode mode);

private:
    QCoro::Task<void> load();
    QCoro::Task<void> store(ThemeMode mode);

    std::shared_ptr<TokenStorage> m_storage;
};

}  // namespace tavix
