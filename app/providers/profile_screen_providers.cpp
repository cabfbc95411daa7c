/*
 * Builds the services a profile screen works with, and the selection model that uses them. The
 * services are callbacks that read, invalidate or await providers, so the screen itself needs no
 * access to the container. makeProfileSelectionViewModel() hands them to the model, subscribes to
 * the profiles and sources, and then pushes the present state once. The callbacks keep a raw
 * container pointer, which must outlive the model.
 */
#include "providers/profile_screen_providers.h"

#include <QPointer>

#include "base/async/spawn.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/token_storage.h"
#include "core/lifecycle/bootstrap_state_notifier.h"
#include "core/profiles/profile_selection_view_model.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/onboarding_providers.h"
#include "providers/profile_providers.h"
#include "providers/source_providers.h"

namespace tavix {

// Held by the container, so screens opened one after another share a single guard and its state. A
// guard made for each screen would start afresh whenever the screen is reopened.
const ValueProvider<std::shared_ptr<PinAttemptGuard>> pinAttemptGuardProvider(
    "pinAttemptGuardProvider", [](Ref& ref) {
        return std::make_shared<PinAttemptGuard>(ref.read(preferenceStoreProvider), ref.read(clockProvider));
    });

ProfileScreenServices makeProfileScreenServices(ProviderContainer& container) {
    ProviderContainer* c = &container;
    ProfileScreenServices services;
    services.api = container.read(apiClientProvider);
    services.clock = container.sharedClock();
    services.pinGuard = container.read(pinAttemptGuardProvider);
    services.avatarBaseUrl = container.read(appConfigProvider).avatarUrl;
    // Captures of a coroutine lambda live in the lambda and not in the coroutine frame. The token
    // store is therefore used only before the first wait, here and in saveDefaultProfile.
    services.storedDefaultProfile =
        [tokens = container.read(tokenStorageProvider)]() -> QCoro::Task<std::optional<QString>> {
        auto reading = tokens->getDefaultProfile();
        co_return co_await reading;
    };
    services.saveDefaultProfile =
        [tokens = container.read(tokenStorageProvider)](QString id) -> QCoro::Task<void> {
        auto saving = tokens->saveDefaultProfile(id);
        co_await saving;
    };
    services.selectProfile = [c](const QString& id) { c->notifier(selectedProfileIdProvider).select(id); };
    services.runBootstrap = [c]() -> QCoro::Task<void> {
        auto running = c->notifier(bootstrapStateProvider).run();
        co_await running;
    };
    services.reloadProfiles = [c] { c->invalidate(profilesProvider); };
    // Unlike reloadProfiles, this drops the user's sources too, so both are loaded again after a
    // profile has been created.
    services.reloadAfterCreation = [c] {
        c->invalidate(profilesProvider);
        c->invalidate(userSourcesProvider);
    };
    services.awaitProfiles = [c]() -> QCoro::Task<QList<Profile>> {
        auto loading = c->future(profilesProvider);
        co_return co_await loading;
    };
    // The current profile is invalidated directly along with the list, so an edit of the profile
    // in use shows up in it as well.
    services.reloadAfterEdit = [c] {
        c->invalidate(profilesProvider);
        c->invalidate(currentProfileProvider);
    };
    // Waits for the sources and passes a failed load on as an exception, whereas knownUserSources
    // below answers at once.
    services.awaitUserSourceIds = [c]() -> QCoro::Task<QStringList> {
        auto loading = c->future(userSourcesProvider);
        const QList<Source> sources = co_await loading;
        QStringList ids;
        for (const Source& source : sources)
            ids.append(source.id());
        co_return ids;
    };
    services.knownUserSources = [c] {
        QVariantList sources;
        const auto known = c->read(userSourcesProvider);
        // Without a value the answer is an empty list, so the caller cannot tell sources still
        // loading from having none. Each entry carries just the id and name, for example {id:
        // "s1", name: "Home"}.
        if (known.hasValue()) {
            for (const Source& source : known.value())
                sources.append(QVariantMap{{QStringLiteral("id"), source.id()},
                                           {QStringLiteral("name"), source.name()}});
        }
        return sources;
    };
    services.accountEmail = [c] {
        // With nobody signed in there is no user, and the address is an empty string.
        const auto& user = c->notifier(authProvider).state().user();
        return user ? user->email() : QString();
    };
    // Returns at once while the logout runs on, so the screen must not take the account as signed
    // out when this call comes back.
    services.signOut = [c] { spawn(c->notifier(authProvider).logout(), QStringLiteral("sign-out")); };
    services.wizard = makeOnboardingServices(container);
    return services;
}

namespace {

// The slot copies a shared pointer and not the subscription itself, so there is one subscription
// to close when the owner is destroyed.
void keepProfileScreenListenerWhile(QObject* owner, ProviderSubscription subscription) {
    auto held = std::make_shared<ProviderSubscription>(std::move(subscription));
    QObject::connect(owner, &QObject::destroyed, owner, [held] { held->close(); });
}

}  // namespace

ProfileSelectionViewModel* makeProfileSelectionViewModel(ProviderContainer& container, bool manual,
                                                         QObject* parent) {
    ProviderContainer* c = &container;
    auto* model = new ProfileSelectionViewModel(makeProfileScreenServices(container), manual, parent);
    QPointer<ProfileSelectionViewModel> guard(model);
    // Hands over both values whichever provider changed, so the model does not mix a new list with
    // an old sources flag. A call that arrives when the model is gone ends at the guard.
    auto follow = [c, guard] {
        if (!guard)
            return;
        guard->setHasSources(c->read(hasSourcesProvider));
        guard->setProfiles(c->read(profilesProvider));
    };
    keepProfileScreenListenerWhile(model, container.listen(hasSourcesProvider, follow));
    keepProfileScreenListenerWhile(model, container.listen(profilesProvider, follow));
    // The sources the wizard may preselect are known by the time it opens.
    keepProfileScreenListenerWhile(model, container.listen(userSourcesProvider, [] {}));
    // The value is ignored: the read is there to get the sources loading, and the empty listener
    // above keeps them in use while the model lives.
    container.read(userSourcesProvider);
    // The subscriptions report later changes, so the state already at hand has to be pushed once
    // before the model is returned.
    follow();
    return model;
}

}  // namespace tavix
