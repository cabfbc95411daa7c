/*
 * Builds the view models of the home shell and connects them to the provider container. The models
 * receive their dependencies as callbacks that read providers when called, and subscriptions that
 * call refresh when a watched provider changes. Each factory with subscriptions creates the model
 * first, then listens, ties the subscriptions to the model's life and only then sets it going. The
 * callbacks keep a plain pointer to the container, which therefore has to outlive the models.
 */
#include "providers/home_shell_view_models.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "base/async/spawn.h"
#include "core/api/cache/cache_service.h"
#include "core/auth/auth_notifier.h"
#include "core/profiles/current_profile_resolution.h"
#include "core/sources/source_list_cache.h"
#include "core/telemetry/telemetry.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/cache_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"
#include "providers/sync_providers.h"

namespace tavix {

namespace {

// Keeps the subscriptions of a view model for as long as it lives.
void keepHomeShellSubscriptions(QObject* owner, std::vector<ProviderSubscription> subscriptions) {
    // The slot's shared pointer becomes the only owner once this function returns. destroyed is
    // emitted by the QObject destructor, when the derived part of the model is already gone, so
    // the slot touches nothing but the subscriptions.
    auto held = std::make_shared<std::vector<ProviderSubscription>>(std::move(subscriptions));
    QObject::connect(owner, &QObject::destroyed, owner, [held] { held->clear(); });
}

}  // namespace

HomeGateViewModel* makeHomeGateViewModel(ProviderContainer& container, HomeRouteGo go, QObject* parent) {
    ProviderContainer* scope = &container;
    HomeGateDependencies deps;
    deps.clock = container.sharedClock();
    deps.sources = [scope] { return scope->read(sourcesProvider); };
    deps.reloadSources = [scope] { scope->invalidate(sourcesProvider); };
    deps.storedSources = [scope]() -> QCoro::Task<std::optional<QList<Source>>> {
        // An error counts as no profile even if an older value is still there. The captured
        // pointer is used only before the first suspension, because captures live in the lambda
        // object and not in the coroutine's frame.
        const AsyncValue<Profile> profile = scope->read(currentProfileProvider);
        if (profile.hasError() || !profile.hasValue())
            co_return std::nullopt;
        auto reading = readSourcesCache(scope->read(tokenStorageProvider), profile.value().id());
        co_return co_await reading;
    };
    deps.clearSelectedProfile = [scope] { scope->notifier(selectedProfileIdProvider).clear(); };
    deps.go = std::move(go);
    // Sign-out runs detached: the callback returns at once and the model does not wait for the
    // result.
    deps.logout = [scope] { spawn(scope->notifier(authProvider).logout(), QStringLiteral("home sign-out")); };
    deps.breadcrumb = [](QString category, QString message) { Telemetry::breadcrumb(category, message); };
    deps.captureException = [](std::exception_ptr error, QString hint) {
        Telemetry::captureException(error, QString(), hint);
    };
    deps.isNoProfileError = [](std::exception_ptr error) { return isNoProfileError(error); };

    auto* model = new HomeGateViewModel(std::move(deps), parent);
    // Becomes null when the model is deleted, so a late notification does nothing.
    QPointer<HomeGateViewModel> guard(model);
    std::vector<ProviderSubscription> subscriptions;
    subscriptions.push_back(container.listen(sourcesProvider, [guard] {
        if (guard)
            guard->refresh();
    }));
    keepHomeShellSubscriptions(model, std::move(subscriptions));
    // Started after listening, so that a change of the sources set off by the start itself still
    // reaches refresh.
    model->start();
    return model;
}

QStringList mainShellContentHolders() {
    // These strings are looked up among the registered catalogue holders, so they must match the
    // registered names exactly, down to the type in brackets for the family members.
    return {
        QStringLiteral("homeSectionsProvider"),
        QStringLiteral("genresProvider"),
        QStringLiteral("platformProvidersProvider"),
        QStringLiteral("popularMoviesProvider"),
        QStringLiteral("popularSeriesProvider"),
        QStringLiteral("recentlyAddedMoviesProvider"),
        QStringLiteral("recentlyAddedSeriesProvider"),
        QStringLiteral("recommendationsProvider"),
        QStringLiteral("recommendationsForTypeProvider(movie)"),
        QStringLiteral("recommendationsForTypeProvider(series)"),
        QStringLiteral("catalogueProvider"),
        QStringLiteral("moviesCatalogueProvider"),
        QStringLiteral("seriesCatalogueProvider"),
        QStringLiteral("browseProvider"),
        QStringLiteral("categoryPageProvider"),
    };
}

void invalidateMainShellContent(ProviderContainer& container) {
    for (const auto& step : catalogueInvalidations(container, mainShellContentHolders())) {
        try {
            step();
        } catch (...) {
            // One holder that cannot recompute must not keep the others stale.
        }
    }
}

MainShellModel* makeMainShellModel(ProviderContainer& container, HomeRouteGo push, QObject* parent) {
    ProviderContainer* scope = &container;
    MainShellDependencies deps;
    deps.clock = container.sharedClock();
    deps.sources = [scope] { return scope->read(sourcesProvider); };
    deps.syncEvent = [scope] { return scope->read(syncProgressStreamProvider); };
    // The share is counted over the whole catalogue, so the shell starts
    // listening to it (which computes it) only when it first asks for it.
    struct ProgressListening {
        // Empty until the shell first asks for the share, which makes it the mark of whether
        // listening has begun.
        std::optional<ProviderSubscription> subscription;
        std::function<void()> onChange;
    };
    // Shared because the callback is built before the model exists: onChange stays empty until the
    // refresh function can be made further down.
    auto progressListening = std::make_shared<ProgressListening>();
    deps.tmdbProgress = [scope, progressListening] {
        if (!progressListening->subscription) {
            // The subscription is stored in the very object its callback needs. A strong pointer
            // here would close a cycle and keep both alive after the model is gone.
            std::weak_ptr<ProgressListening> weak = progressListening;
            progressListening->subscription = scope->listen(tmdbEnrichmentProgressProvider, [weak] {
                if (const auto listening = weak.lock(); listening && listening->onChange)
                    listening->onChange();
            });
        }
        return scope->read(tmdbEnrichmentProgressProvider);
    };
    deps.profile = [scope] { return scope->read(currentProfileProvider); };
    deps.clearResponseCache = [scope]() -> QCoro::Task<void> {
        const auto cache = scope->read(cacheServiceProvider);
        // Without a cache service there is nothing to clear, and the call still succeeds.
        if (!cache)
            co_return;
        auto clearing = cache->clear();
        co_await clearing;
    };
    deps.invalidateContent = [scope] { invalidateMainShellContent(*scope); };
    deps.push = std::move(push);

    auto* model = new MainShellModel(std::move(deps), parent);
    QPointer<MainShellModel> guard(model);
    // Shared by the subscriptions below and the progress listener. It holds only the guarded
    // pointer, so none of them keeps the model alive.
    const auto refresh = [guard] {
        if (guard)
            guard->refresh();
    };
    std::vector<ProviderSubscription> subscriptions;
    subscriptions.push_back(container.listen(sourcesProvider, refresh));
    // Listened only so that the list keeps being polled while a sync runs.
    subscriptions.push_back(container.listen(sourcesPollingProvider, [] {}));
    container.read(sourcesPollingProvider);
    subscriptions.push_back(container.listen(syncProgressStreamProvider, refresh));
    // Has to be set before the first refresh below, which may ask for the share and so start the
    // listening.
    progressListening->onChange = refresh;
    subscriptions.push_back(container.listen(currentProfileProvider, refresh));
    // The progress subscription is not among these: it is held through deps.tmdbProgress and ends
    // when the last copy of that callback is destroyed.
    keepHomeShellSubscriptions(model, std::move(subscriptions));
    // The first refresh comes last, so a change that arrives from here on already finds its
    // listener.
    model->refresh();
    return model;
}

InitialSyncWaitingModel* makeInitialSyncWaitingModel(ProviderContainer& container, QObject* parent) {
    // This model gets only the clock, so there is no subscription to keep; its parent owns it in
    // the usual Qt way.
    return new InitialSyncWaitingModel(container.sharedClock(), parent);
}

}  // namespace tavix
