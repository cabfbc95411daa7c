#include "providers/lifecycle_providers.h"

#include <QStandardPaths>
#include <stdexcept>

#include "base/platform/network_connectivity.h"
#include "base/platform/platform_registry.h"
#include "core/lifecycle/has_sources_check.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/core_providers.h"

namespace tavix {

namespace {

// Recomputes the holder of `ref` whenever `sender` emits `signal`, for as long
// as this computation lasts.
template <typename Sender, typename Signal>
void invalidateOn(Ref& ref, Sender* sender, Signal signal) {
    auto* context = new QObject;
    QObject::connect(sender, signal, context, [ref]() mutable { ref.invalidateSelf(); });
    ref.onDispose([context] { delete context; });
}

}  // namespace

const ValueProvider<AppLifecycleTracker*> appLifecycleTrackerProvider(
    "appLifecycleTrackerProvider", [](Ref&) { return &AppLifecycleTracker::instance(); });

const ValueProvider<bool> playerActivityProvider("playerActivityProvider", [](Ref& ref) {
    AppLifecycleTracker* tracker = ref.watch(appLifecycleTrackerProvider);
    invalidateOn(ref, tracker, &AppLifecycleTracker::playerActiveChanged);
    return tracker->playerActive();
});

const ValueProvider<std::shared_ptr<ConnectivityService>> connectivityServiceProvider(
    "connectivityServiceProvider", [](Ref&) -> std::shared_ptr<ConnectivityService> {
        if (auto* service =
                PlatformRegistry::get<ConnectivityService>(QString::fromLatin1(platform::kConnectivity)))
            return std::shared_ptr<ConnectivityService>(service, [](ConnectivityService*) {});
        auto own = std::make_shared<NetworkConnectivity>();
        own->start();
        return own;
    });

const ValueProvider<bool> connectivityProvider("connectivityProvider", [](Ref& ref) {
    const auto service = ref.watch(connectivityServiceProvider);
    auto* context = new QObject;
    service->subscribe(context, [ref](bool) mutable { ref.invalidateSelf(); });
    ref.onDispose([context] { delete context; });
    return service->isOnline();
});

const Provider<bool> hasSourcesProvider(
    "hasSourcesProvider",
    [](Ref& ref) -> QCoro::Task<bool> {
        // Only a signed-in account has sources to ask about. Signed out, the
        // holder has no answer (a refused request must not read as "has
        // sources"), so the answer after sign-in is its first one, which the
        // router acts on.
        if (!ref.watch(authProvider).isAuthenticated())
            throw std::runtime_error("no account is signed in");
        auto checking = checkHasSources(ref.watch(apiClientProvider), ref.read(startupCacheProvider));
        const bool hasSources = co_await checking;
        co_return hasSources;
    },
    Lifetime::KeepAlive);

const ValueProvider<std::shared_ptr<V3MigrationService>> v3MigrationServiceProvider(
    "v3MigrationServiceProvider", [](Ref& ref) {
        return std::make_shared<V3MigrationService>(
            ref.watch(preferenceStoreProvider), ref.watch(clockProvider),
            ref.watch(appConfigProvider).dataDir,
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    });

namespace {

// The frame owns the service, so a run outlives whatever started it.
QCoro::Task<bool> runMigration(std::shared_ptr<V3MigrationService> service) {
    auto running = service->runIfNeeded();
    const bool migrated = co_await running;
    co_return migrated;
}

}  // namespace

const NotifierProvider<BootstrapStateNotifier> bootstrapStateProvider("bootstrapStateProvider", [](Ref& ref) {
    // Held here rather than looked up in the container at each run: a run
    // queued for the next turn of the event loop may start after the
    // container has gone.
    const auto service = ref.read(v3MigrationServiceProvider);
    return std::make_unique<BootstrapStateNotifier>([service] { return runMigration(service); });
});

// The answer belongs to the signed-in account.
const bool kHasSourcesRegistered = [] {
    addNewAccountHolder(hasSourcesProvider);
    addAccountBoundHolder(hasSourcesProvider);
    return true;
}();

}  // namespace tavix
