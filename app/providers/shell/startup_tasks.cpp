#include "startup_tasks.h"

#include "core/lifecycle/platform_utils.h"
#include "core/router/router.h"
#include "core/startup/startup_cache.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/router_providers.h"

namespace tavix {

QCoro::Task<void> runStartupTasks(ProviderContainer& container) {
    // Tasks start when called: the three run side by side from here on.
    auto probing = PlatformUtils::isTV();
    const auto startup = container.read(startupCacheProvider);
    auto loading = startup->load();
    const auto cache = container.read(cacheServiceProvider);
    auto opening = cache->init();
    co_await probing;
    co_await loading;
    co_await opening;
}

QCoro::Task<void> adoptMovedSettings(ProviderContainer& container, std::function<bool()> alive) {
    ProviderContainer* scope = &container;
    const auto startup = scope->read(startupCacheProvider);
    auto adopting = startup->adoptMovedDefaultProfile();
    co_await adopting;
    if (!alive())
        co_return;
    // The holder answered from the file alone while the move ran.
    scope->invalidate(disclaimerAcceptedProvider);
    if (scope->exists(routerProvider))
        scope->read(routerProvider)->refresh();
}

}  // namespace tavix
