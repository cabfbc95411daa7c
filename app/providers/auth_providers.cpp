/*
 * Assembles the sign-in notifier from functions and shared objects, so that it can clear caches,
 * wipe the catalogue and start the bootstrap without knowing the providers. Other files register
 * the holders and families that depend on the account, and the two invalidate callbacks walk those
 * registries when the notifier calls them. The offline write queue is shared by its replayer and
 * by the clearing callback.
 */
#include "providers/auth_providers.h"

#include <vector>

#include "base/async/spawn.h"
#include "core/api/api_clients.h"
#include "core/images/image_cache_store.h"
#include "core/sources/catalogue_freshness_service.h"
#include "core/telemetry/telemetry.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/lifecycle_providers.h"

namespace tavix {

namespace {

// A function-local static is built at its first use. That matters because other files register
// during static initialisation, possibly before this file's own globals exist; a plain global
// vector could then be used before its constructor ran.
std::vector<const ProviderBase*>& newAccountHolders() {
    static std::vector<const ProviderBase*> holders;
    return holders;
}

std::vector<const ProviderBase*>& accountBoundHolders() {
    static std::vector<const ProviderBase*> holders;
    return holders;
}

std::vector<std::function<void(ProviderContainer&)>>& accountBoundFamilies() {
    static std::vector<std::function<void(ProviderContainer&)>> families;
    return families;
}

}  // namespace

// Stores the address, not a copy, so the holder must live as long as the program, as the global
// providers do.
void addNewAccountHolder(const ProviderBase& holder) {
    newAccountHolders().push_back(&holder);
}

void addAccountBoundHolder(const ProviderBase& holder) {
    accountBoundHolders().push_back(&holder);
}

// The order of calls is kept within one file, but the language leaves the order of static
// initialisation between files open. Registrations from different files should not depend on each
// other's place.
void addAccountBoundFamily(std::function<void(ProviderContainer&)> invalidateAll) {
    accountBoundFamilies().push_back(std::move(invalidateAll));
}

const ValueProvider<std::shared_ptr<MutationQueue>> mutationQueueProvider(
    "mutationQueueProvider",
    [](Ref& ref) { return std::make_shared<MutationQueue>(ref.watch(preferenceStoreProvider)); });

const ValueProvider<std::shared_ptr<MutationReplayService>> mutationReplayServiceProvider(
    "mutationReplayServiceProvider", [](Ref& ref) {
        return std::make_shared<MutationReplayService>(
            ref.watch(mutationQueueProvider), ref.watch(apiHealthTrackerProvider), ref.watch(clockProvider));
    });

// Dependencies are read, not watched: a change in one of them must not rebuild the notifier, which
// would throw away the sign-in state it holds.
const NotifierProvider<AuthNotifier> authProvider("authProvider", [](Ref& ref) {
    AuthDependencies deps;
    deps.tokens = ref.read(tokenStorageProvider);
    deps.startup = ref.read(startupCacheProvider);
    deps.api = ref.read(apiClientProvider);
    deps.sessionExpiry = ref.read(sessionExpiryProvider);
    deps.clock = ref.read(clockProvider);
    deps.apiBaseUrl = backendApiBase(ref.read(appConfigProvider).backendUrl);
    deps.version = ref.read(appVersionProvider);
    // The capture holds the shared pointer itself, so the cache stays alive as long as the
    // notifier can call this. The queue below is held in the same way.
    deps.clearResponseCache = [cache = ref.read(cacheServiceProvider)]() { return cache->clear(); };
    deps.clearOfflineQueue = [queue = ref.read(mutationQueueProvider)]() { return queue->clear(); };
    deps.clearImageCache = [] { ImageCacheStore::shared().clear(); };
    deps.setTelemetryUser = [](std::optional<QString> userId) { Telemetry::setUser(std::move(userId)); };
    deps.captureException = [](const QString& what, std::exception_ptr error) {
        Telemetry::captureException(std::move(error), {}, what);
    };
    // Read lazily: the catalogue database opens only when a sign-in needs it.
    ProviderContainer* container = &ref.container();
    // The captured container is used only before the wait; after it the coroutine needs just its
    // own locals. The container must still outlive the notifier, as every callback below reaches
    // through it.
    deps.storedUserId = [container]() -> QCoro::Task<std::optional<QString>> {
        const auto accounts = container->read(localAccountRepositoryProvider);
        auto reading = accounts->getStoredUserId();
        co_return co_await reading;
    };
    deps.wipeCatalogue = [container]() -> QCoro::Task<void> {
        const auto wipe = container->read(localDataWipeServiceProvider);
        auto wiping = wipe->wipeCatalogue();
        co_await wiping;
    };
    deps.setLocalAccount = [container](QString email, QString userId) -> QCoro::Task<void> {
        const auto accounts = container->read(localAccountRepositoryProvider);
        // The argument order turns round here: the callback takes email then userId, setAccount()
        // takes userId then email. Both are QString, so the compiler would not notice a swap.
        auto recording = accounts->setAccount(userId, email);
        co_await recording;
    };
    // Nothing is awaited; the co_return alone makes this a coroutine, so that it fits the
    // asynchronous callback type.
    deps.resetCatalogueBaseline = []() -> QCoro::Task<void> {
        CatalogueFreshnessService::instance().resetBaseline();
        co_return;
    };
    deps.startBootstrap = [container] {
        spawn(container->notifier(bootstrapStateProvider).run(), QStringLiteral("bootstrap"));
    };
    // No frame exists down here: the next turn of the event loop comes after
    // the window's first frame has been requested. The migration's holder is
    // the context, so a container gone by then drops the call.
    deps.scheduleBootstrapAfterFirstFrame = [container] {
        auto& bootstrap = container->notifier(bootstrapStateProvider);
        QMetaObject::invokeMethod(
            &bootstrap, [&bootstrap] { spawn(bootstrap.run(), QStringLiteral("bootstrap")); },
            Qt::QueuedConnection);
    };
    deps.invalidateForNewAccount = [container] {
        // Walks the list at call time, so a holder registered after this provider was built is
        // still included.
        for (const ProviderBase* holder : newAccountHolders())
            container->invalidate(*holder);
    };
    deps.invalidateAll = [container] {
        for (const ProviderBase* holder : accountBoundHolders())
            container->invalidate(*holder);
        // Families come last, after the single holders. Each function clears whatever members its
        // family has at that moment, since their keys are not known at registration.
        for (const auto& invalidateFamily : accountBoundFamilies())
            invalidateFamily(*container);
    };
    return std::make_unique<AuthNotifier>(std::move(deps));
});

}  // namespace tavix
