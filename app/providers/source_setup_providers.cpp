/*
 * Wires the source-setup and boot-sync gate models to a container's holders. Each make function
 * fills a struct of callbacks over the container, creates the model under the given parent and,
 * where the model has to follow a holder, subscribes until the model is destroyed. After a source
 * is created, linked or first synced, the response cache is cleared before the source holders are
 * invalidated, since their recomputation could otherwise be answered with the stored list again. A
 * linked source also recomputes the catalogue views at once, while for a created one
 * startFirstSync does so when the sync has finished.
 */
#include "providers/source_setup_providers.h"

#include <QLocale>
#include <QPointer>
#include <memory>

#include "base/async/spawn.h"
#include "core/api/http_client.h"
#include "core/l10n/app_localizations.h"
#include "core/source_setup/boot_sync_gate_model.h"
#include "core/source_setup/existing_source_picker_model.h"
#include "core/source_setup/first_sync_kickoff.h"
#include "core/source_setup/source_setup_form_model.h"
#include "core/source_setup/source_setup_screen_model.h"
#include "core/sources/profile_sync_tracker.h"
#include "core/startup/startup_cache.h"
#include "providers/api_providers.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/shell_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// Keeps a subscription for as long as `owner` lives.
void keepSourceSetupListenerWhile(QObject* owner, ProviderSubscription subscription) {
    // The slot's capture keeps the subscription alive. QObject emits destroyed after the derived
    // parts are gone, but guarded pointers are already null by then, which is why the listeners
    // reach their model through a QPointer.
    auto held = std::make_shared<ProviderSubscription>(std::move(subscription));
    QObject::connect(owner, &QObject::destroyed, owner, [held] { held->close(); });
}

QCoro::Task<void> clearResponseCache(ProviderContainer* container) {
    const auto cache = container->read(cacheServiceProvider);
    auto clearing = cache->clear();
    co_await clearing;
}

// catalogueInvalidations is called outside the try, so an exception from building the list still
// reaches the caller; only failures of single steps are swallowed.
void invalidateNamed(ProviderContainer& container, const QStringList& names) {
    for (const auto& step : catalogueInvalidations(container, names)) {
        try {
            step();
        } catch (...) {
            // One holder that cannot recompute must not keep the others stale.
        }
    }
}

// Reads the service once and captures it instead of the container. Without a service the sink is
// still callable and drops the text.
std::function<void(const QString&, int)> noticeSink(ProviderContainer* container) {
    const auto snackBar = container->read(snackBarServiceProvider);
    return [snackBar](const QString& text, int durationMs) {
        if (!snackBar)
            return;
        SnackBarMessage message;
        message.text = text;
        message.duration = std::chrono::milliseconds(durationMs);
        snackBar->show(std::move(message));
    };
}

SourceSetupFormModel* makeForm(ProviderContainer* container, const QString& profileId, QObject* parent) {
    SourceSetupFormDependencies deps;
    deps.profileId = profileId;
    deps.backend = container->read(apiClientProvider);
    deps.providerHttp = container->read(providerHttpClientProvider);
    deps.clock = container->read(clockProvider);
    deps.language = &displayLanguage;
    deps.showNotice = noticeSink(container);
    // The steps depend on each other: if clearing the cache throws, neither the invalidations nor
    // the startup hint happen and the exception goes to whoever awaits this task.
    deps.afterCreated = [container]() -> QCoro::Task<void> {
        auto clearing = clearResponseCache(container);
        co_await clearing;
        container->invalidate(sourcesProvider);
        container->invalidate(userSourcesProvider);
        container->invalidate(hasSourcesProvider);
        const auto startup = container->read(startupCacheProvider);
        auto hinting = startup->setHasSourcesHint(true);
        co_await hinting;
    };
    return new SourceSetupFormModel(std::move(deps), parent);
}

ExistingSourcePickerModel* makePicker(ProviderContainer* container, QObject* parent) {
    ExistingSourcePickerDependencies deps;
    deps.language = &displayLanguage;
    deps.showNotice = noticeSink(container);
    // Awaits the future because the actions may still be loading; if their holder fails, the
    // exception surfaces here and nothing is linked.
    deps.link = [container](QString sourceId) -> QCoro::Task<void> {
        auto waiting = container->future(sourceActionsProvider);
        const std::shared_ptr<SourceActions> actions = co_await waiting;
        auto linking = actions->link(sourceId);
        co_await linking;
    };
    deps.afterLinked = [container]() -> QCoro::Task<void> {
        auto clearing = clearResponseCache(container);
        co_await clearing;
        container->invalidate(sourcesProvider);
        container->invalidate(userSourcesProvider);
        container->invalidate(hasSourcesProvider);
        invalidateNamed(*container, catalogueHoldersAfterSourceAdded());
    };
    auto* picker = new ExistingSourcePickerModel(std::move(deps), parent);
    QPointer<ExistingSourcePickerModel> guard(picker);
    // Serves both subscriptions and passes both lists each time, so a change in one never reaches
    // the picker without the current state of the other.
    auto update = [container, guard] {
        if (guard)
            guard->setLists(container->read(userSourcesProvider), container->read(sourcesProvider));
    };
    keepSourceSetupListenerWhile(picker, container->listen(userSourcesProvider, update));
    keepSourceSetupListenerWhile(picker, container->listen(sourcesProvider, update));
    // Hands over what the two holders have now, so the picker does not depend on a later change to
    // get its first lists.
    update();
    return picker;
}

}  // namespace

QString displayLanguage() {
    // Worked out afresh on each call; the models are given this function, not a result they would
    // have to keep up to date.
    return AppLocalizations::resolveLanguage(QLocale::system().uiLanguages());
}

QStringList catalogueHoldersAfterSourceAdded() {
    // Callers invalidate sourcesProvider and userSourcesProvider before these, so the views
    // recompute after the source lists were marked stale.
    return catalogueViewHolders();
}

void startFirstSync(ProviderContainer& container, const Source& source) {
    // The callbacks below keep this pointer and are used after this function has returned, so the
    // container has to outlive the whole sync.
    ProviderContainer* scope = &container;
    FirstSyncDependencies deps;
    deps.actions = [scope]() -> QCoro::Task<std::shared_ptr<SourceActions>> {
        auto waiting = scope->future(sourceActionsProvider);
        co_return co_await waiting;
    };
    deps.progress = &container.notifier(activeSyncProgressProvider);
    deps.afterFinished = [scope](QString sourceId) -> QCoro::Task<void> {
        auto clearing = clearResponseCache(scope);
        co_await clearing;
        scope->invalidate(sourcesProvider);
        scope->invalidate(userSourcesProvider);
        invalidateNamed(*scope, catalogueHoldersAfterSourceAdded());
        // The profile is looked up only once the sync is over. If that fails, the cache and the
        // holders have already been renewed and just the per-profile mark is missing.
        auto waiting = scope->future(currentProfileProvider);
        const Profile profile = co_await waiting;
        ProfileSyncTracker tracker(scope->read(preferenceStoreProvider));
        auto marking = tracker.markSyncedForProfile(profile.id(), sourceId);
        co_await marking;
    };
    spawn(runFirstSync(std::move(deps), source), QStringLiteral("first sync of a new source"));
}

SourceSetupScreenModel* makeSourceSetupScreenModel(ProviderContainer& container, QObject* parent) {
    ProviderContainer* scope = &container;
    SourceSetupScreenDependencies deps;
    // The screen model gets factories, so a form or picker is created on demand, with the owner
    // and profile id passed at that moment.
    deps.makeForm = [scope](const QString& profileId, QObject* owner) {
        return makeForm(scope, profileId, owner);
    };
    deps.makePicker = [scope](QObject* owner) { return makePicker(scope, owner); };
    deps.startFirstSync = [scope](const Source& source) { startFirstSync(*scope, source); };
    auto* model = new SourceSetupScreenModel(std::move(deps), parent);
    QPointer<SourceSetupScreenModel> guard(model);
    auto update = [scope, guard] {
        if (!guard)
            return;
        // Only a value without an error yields an id. While nothing has loaded, or when an error
        // accompanies an earlier value, the model gets nullopt.
        const AsyncValue<Profile> profile = scope->read(currentProfileProvider);
        guard->setProfileId(profile.hasValue() && !profile.hasError()
                                ? std::optional<QString>(profile.value().id())
                                : std::nullopt);
    };
    keepSourceSetupListenerWhile(model, container.listen(currentProfileProvider, update));
    update();
    return model;
}

BootSyncGateModel* makeBootSyncGateModel(ProviderContainer& container, QObject* parent) {
    ProviderContainer* scope = &container;
    BootSyncGateDependencies deps;
    // State and evaluating flag are read from the holder at each call, so the model needs no copy
    // of them; the listener below therefore passes no value and just calls refresh().
    deps.state = [scope] { return scope->read(bootSyncStateProvider); };
    deps.evaluating = [scope] { return scope->notifier(bootSyncStateProvider).isEvaluating(); };
    deps.cancel = [scope] { scope->notifier(bootSyncStateProvider).cancel(); };
    deps.dismissRecap = [scope] { scope->notifier(bootSyncStateProvider).dismissRecap(); };
    deps.language = &displayLanguage;
    auto* model = new BootSyncGateModel(std::move(deps), parent);
    QPointer<BootSyncGateModel> guard(model);
    keepSourceSetupListenerWhile(model, container.listen(bootSyncStateProvider, [guard] {
        if (guard)
            guard->refresh();
    }));
    return model;
}

}  // namespace tavix
