/*
 * Keeps one process-wide table from screen name to view-model factory, which static
 * ScreenRegistration objects fill and the page code then queries by the same name.
 */
#include "screen_registry.h"

#include <QHash>
#include <QObject>

namespace tavix {

namespace {

QHash<QString, ViewModelFactory>& screens() {
    // Filled by static registrations of other files: built on first use.
    static QHash<QString, ViewModelFactory> table;
    return table;
}

}  // namespace

void ScreenRegistry::add(const QString& screen, ViewModelFactory factory) {
    // A second registration under the same name replaces the first.
    screens().insert(screen, std::move(factory));
}

bool ScreenRegistry::contains(const QString& screen) {
    return screens().contains(screen);
}

QObject* ScreenRegistry::createViewModel(const QString& screen, const ScreenContext& context) {
    const auto found = screens().constFind(screen);
    // A screen registered without a factory holds an empty std::function, which must not be
    // called; contains still reports it as known.
    if (found == screens().constEnd() || !*found)
        return nullptr;
    return (*found)(context);
}

ScreenRegistration::ScreenRegistration(const char* screen, ViewModelFactory factory) {
    ScreenRegistry::add(QString::fromLatin1(screen), std::move(factory));
}

}  // namespace tavix
