/*
 * Fills the set of callbacks through which the first-run pages reach the app's state. Clients,
 * stores and caches are read once here and captured by the callbacks that use them, while holders
 * whose state changes are looked up through the container at each call. The invalidating callbacks
 * mark holders for a new computation, and the awaiting ones let a page wait until profiles or
 * sources have loaded.
 */
#include "providers/onboarding_providers.h"

#include "core/api/http_client.h"
#include "core/lifecycle/bootstrap_state_notifier.h"
#include "core/source_setup/connection_probe.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

OnboardingServices makeOnboardingServices(ProviderContainer& container) {
    ProviderContainer* c = &container;
    OnboardingServices services;
    services.api = container.read(apiClientProvider);
    services.clock = container.sharedClock();
    services.avatarBaseUrl = container.read(appConfigProvider).avatarUrl;
    // A coroutine lambda reaches its captures through the lambda object, which must be alive
    // whenever the coroutine reads one; here the capture is used before the first await.
    services.ping = [health = container.read(healthServiceProvider)]() -> QCoro::Task<bool> {
        auto probing = health->ping();
        co_return co_await probing;
    };
    // Guide addresses are outside hosts: they go through the provider client,
    // which carries no backend token and feeds neither the health flag nor
    // the response cache.
    services.probeGuide =
        [client = container.read(providerHttpClientProvider)](QString address) -> QCoro::Task<EpgContainer> {
        auto probing = connection_probe::probeEpgContainer(client, address);
        co_return co_await probing;
    };
    services.recheckHasSources = [c]() -> QCoro::Task<bool> {
        // Invalidating comes first, so that the future stands for a new computation and not for
        // the answer already held.
        c->invalidate(hasSourcesProvider);
        auto answer = c->future(hasSourcesProvider);
        co_return co_await answer;
    };
    services.setHasSourcesHint =
        [startup = container.read(startupCacheProvider)](bool hasSources) -> QCoro::Task<void> {
        auto storing = startup->setHasSourcesHint(hasSources);
        co_await storing;
    };
    services.clearResponseCache = [cache = container.read(cacheServiceProvider)]() -> QCoro::Task<void> {
        auto clearing = cache->clear();
        co_await clearing;
    };
    // The notifier is looked up at the time of the call, so no reference to it is kept between
    // calls.
    services.selectProfile = [c](const QString& id) { c->notifier(selectedProfileIdProvider).select(id); };
    services.saveDefaultProfile =
        [tokens = container.read(tokenStorageProvider)](QString id) -> QCoro::Task<void> {
        auto saving = tokens->saveDefaultProfile(id);
        co_await saving;
    };
    // The creation also added a source to the account: the account's list
    // computes again too, or the profile page's wizard would offer none.
    services.invalidateAfterCreation = [c] {
        c->invalidate(profilesProvider);
        c->invalidate(sourcesProvider);
        c->invalidate(hasSourcesProvider);
        c->invalidate(userSourcesProvider);
    };
    services.invalidateWithoutProfile = [c] {
        // Unlike the callback above, this one leaves the sources holder as it is.
        c->invalidate(hasSourcesProvider);
        c->invalidate(profilesProvider);
        c->invalidate(userSourcesProvider);
    };
    services.awaitProfiles = [c]() -> QCoro::Task<void> {
        // The loaded value is dropped: the caller learns only that loading has ended, or gets the
        // exception if it failed.
        auto loading = c->future(profilesProvider);
        co_await loading;
    };
    services.awaitSources = [c]() -> QCoro::Task<void> {
        auto loading = c->future(sourcesProvider);
        co_await loading;
    };
    services.runBootstrap = [c]() -> QCoro::Task<void> {
        // The task ends when the bootstrap run does, so a page that awaits it goes on only
        // afterwards.
        auto running = c->notifier(bootstrapStateProvider).run();
        co_await running;
    };
    return services;
}

}  // namespace tavix
