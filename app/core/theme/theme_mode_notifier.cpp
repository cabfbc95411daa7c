/*
 * Holds the current theme mode and moves it to and from storage in background coroutines. The
 * constructor starts the load, while a change sets the state first and then starts a write.
 */
#include "core/theme/theme_mode_notifier.h"

#include <QPointer>

#include "base/async/spawn.h"

namespace tavix {

ThemeModeNotifier::ThemeModeNotifier(std::shared_ptr<TokenStorage> storage)
    : StateNotifier<ThemeMode>(ThemeMode::Dark), m_storage(std::move(storage)) {
    spawn(load(), QStringLiteral("load theme mode"));
}

void ThemeModeNotifier::setThemeMode(ThemeMode mode) {
    setState(mode);
    spawn(store(mode), QStringLiteral("store theme mode"));
}

QCoro::Task<void> ThemeModeNotifier::load() {
    // The notifier may be destroyed while the read is pending, so it is checked again after the
    // await. The copied pointer keeps the storage alive meanwhile.
    QPointer<ThemeModeNotifier> self(this);
    auto storage = m_storage;
    std::optional<QString> stored;
    try {
        auto read = storage->getThemeMode();
        stored = co_await read;
    } catch (...) {
        // An unreadable preference leaves the mode dark.
        co_return;
    }
    if (!self || !stored)
        co_return;
    self->setState(themeModeFromStored(*stored));
}

QCoro::Task<void> ThemeModeNotifier::store(ThemeMode mode) {
    // Nothing after the await touches the notifier, so no such check is needed.
    auto storage = m_storage;
    try {
        auto write = storage->saveThemeMode(themeModeName(mode));
        co_await write;
    } catch (...) {
        // The mode stays set for the run.
    }
}

}  // namespace tavix
