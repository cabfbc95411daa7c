#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QObject;

namespace tavix {

class ProviderContainer;
class Router;

// What a screen's view-model factory gets: the run's state, the router, the
// route's arguments, and the page item that owns the model.
struct ScreenContext {
    ProviderContainer& container;
    const std::shared_ptr<Router>& router;
    const QVariantMap& arguments;
    QObject* owner;
};

// Returns the view model, already parented to `context.owner`; null when the
// screen needs none.
using ViewModelFactory = std::function<QObject*(const ScreenContext& context)>;

// The screens that exist, by the name the route table gives them (which is
// also the name of their QML type in the Tavix module). Each feature
// registers its own screens from its own file with a static
// `ScreenRegistration`, so adding a screen touches no shared file.
class ScreenRegistry {
public:
    static void add(const QString& screen, ViewModelFactory factory);
    static bool contains(const QString& screen);
    // Null when the screen is unknown or has no view model.
    static QObject* createViewModel(const QString& screen, const ScreenContext& context);
};

struct ScreenRegistration {
    explicit ScreenRegistration(const char* screen, ViewModelFactory factory = nullptr);
};

}  // namespace tavix
