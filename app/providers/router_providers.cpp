/*
 * Builds the app's router and gathers what its redirects depend on. The redirect callback only
 * reads the holders, so a change in one takes effect when a listener set up here calls refresh().
 * The listeners also start side work: a changed account status re-fetches the announcement, and a
 * new current profile runs or re-evaluates the boot sync. The first location comes from the
 * start-up cache, before those listeners exist.
 */
#include "providers/router_providers.h"

#include "base/async/spawn.h"
#include "base/storage/preference_store.h"
#include "core/auth/token_storage.h"
#include "core/profiles/current_profile_resolution.h"
#include "core/router/deep_link_service.h"
#include "core/signin/announcement_notifier.h"
#include "core/sources/boot_sync_state_notifier.h"
#include "core/startup/startup_cache.h"
#include "providers/api_providers.h"
#include "providers/auth_providers.h"
#include "providers/core_providers.h"
#include "providers/lifecycle_providers.h"
#include "providers/profile_providers.h"
#include "providers/signin_providers.h"
#include "providers/source_providers.h"

namespace tavix {

namespace {

// Loading is tested first, so a flag that is being recomputed gives Loading even if it still
// carries a value. A failed or empty flag counts as not accepted.
DisclaimerGate disclaimerGate(const AsyncValue<bool>& flag) {
    if (flag.isLoading())
        return DisclaimerGate::Loading;
    if (flag.hasError() || !flag.hasValue())
        return DisclaimerGate::NotAccepted;
    return flag.value() ? DisclaimerGate::Accepted : DisclaimerGate::NotAccepted;
}

// The id is tested before it is dereferenced; without a default profile the PIN question is not
// asked.
bool canEnterDefaultProfile(ProviderContainer& container, const StartupCache& startup) {
    return startup.defaultProfileId && !defaultProfileNeedsPin(container, *startup.defaultProfileId);
}

// The latest profile the holder has at hand, also while it reloads or after a
// failed recomputation.
std::optional<QString> currentProfileId(const AsyncValue<Profile>& current) {
    if (!current.valueOrNull())
        return std::nullopt;
    return current.valueOrNull()->id();
}

// The subscriptions through which the router follows the app's state. They
// live as long as the router (its holder) does.
struct RouterFollowers {
    ProviderSubscription account;
    ProviderSubscription disclaimer;
    ProviderSubscription hasSources;
    ProviderSubscription profile;
};

}  // namespace

const Provider<bool> disclaimerAcceptedProvider(
    "disclaimerAcceptedProvider", [](Ref& ref) -> QCoro::Task<bool> {
        const auto preferences = ref.watch(preferenceStoreProvider);
        // Only the exact text "true" counts as accepted; a stored "True" or "1" gives false.
        if (const auto stored = preferences->getString(QLatin1String(kDisclaimerAccepted)))
            co_return *stored == QLatin1String("true");
        // Older installs kept it in the secure store. The first page does not
        // wait for the keychain: until the facade has moved the settings over
        // the file alone answers, and the start-up sequence recomputes this
        // holder when the move is done.
        co_return false;
    });

const ValueProvider<BootSyncHooks> bootSyncHooksProvider("bootSyncHooksProvider", [](Ref& ref) {
    // The hooks are called after this function has returned, so they keep the container, not the
    // Ref, and look the notifier up at each call.
    ProviderContainer* container = &ref.container();
    BootSyncHooks hooks;
    hooks.run = [container] {
        spawn(container->notifier(bootSyncStateProvider).run(), QStringLiteral("boot sync"));
    };
    hooks.reevaluate = [container] {
        spawn(container->notifier(bootSyncStateProvider).reevaluate(),
              QStringLiteral("boot sync re-evaluation"));
    };
    return hooks;
});

const ValueProvider<std::function<void()>> announcementRefreshProvider(
    "announcementRefreshProvider", [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        return std::function<void()>([container] {
            spawn(container->notifier(announcementProvider).refresh(),
                  QStringLiteral("announcement refresh"));
        });
    });

RedirectContext currentRedirectContext(ProviderContainer& container) {
    const auto startup = container.read(startupCacheProvider);
    RedirectContext context;
    context.disclaimer = disclaimerGate(container.read(disclaimerAcceptedProvider));
    const AuthState account = container.read(authProvider);
    context.signedIn = account.isAuthenticated();
    context.accountChecking = account.status() == AuthStatus::Checking;
    const AsyncValue<bool> hasSources = container.read(hasSourcesProvider);
    // An answer at hand beats the start-up hint, whichever way it goes. Without one, only a hint
    // equal to false counts as having no sources.
    context.hasSources = hasSources.hasValue() ? hasSources.value() : startup->hasSourcesHint != false;
    context.canEnterDefaultProfile = canEnterDefaultProfile(container, *startup);
    return context;
}

const ValueProvider<std::shared_ptr<Router>> routerProvider("routerProvider", [](Ref& ref) {
    ProviderContainer* container = &ref.container();
    const auto startup = ref.read(startupCacheProvider);
    // The account state starts the read of the stored tokens; a store that
    // answers at once has answered before the first location is chosen.
    container->notifier(authProvider);

    StartupRouteSnapshot snapshot;
    snapshot.hasTokens = startup->hasTokens;
    snapshot.tokensKnown = startup->tokensKnown;
    snapshot.hasSourcesHint = startup->hasSourcesHint;
    snapshot.canEnterDefaultProfile = canEnterDefaultProfile(*container, *startup);
    auto router = std::make_shared<Router>(initialLocation(snapshot),
                                           [container] { return currentRedirectContext(*container); });
    // The listeners hold the bare pointer, since a shared one inside them would keep the router
    // alive as long as they are registered. In return they must be closed before the router goes.
    Router* raw = router.get();

    auto followers = std::make_shared<RouterFollowers>();
    auto lastStatus = std::make_shared<std::optional<AuthStatus>>();
    // Each notification refreshes the redirects, but only a change of status can re-fetch the
    // announcement. Leaving Checking just records the new status; the next change after that
    // re-fetches. The status is stored before the early return, or the following notification
    // would again look like the end of the check.
    followers->account = container->listen(authProvider, [container, raw, lastStatus] {
        const AuthStatus status = container->read(authProvider).status();
        raw->refresh();
        if (*lastStatus != status) {
            // The stored tokens read at start bring no new account.
            const bool wasChecking = *lastStatus == AuthStatus::Checking;
            *lastStatus = status;
            if (wasChecking)
                return;
            if (const auto refreshAnnouncement = container->read(announcementRefreshProvider))
                refreshAnnouncement();
        }
    });
    *lastStatus = container->read(authProvider).status();

    // While the flag reloads the gate would read Loading, so the refresh waits until it has
    // settled.
    followers->disclaimer = container->listen(disclaimerAcceptedProvider, [container, raw] {
        if (!container->read(disclaimerAcceptedProvider).isLoading())
            raw->refresh();
    });

    // Tracks whether an answer is at hand, not what it says: going from no value to true refreshes
    // the router, going from true to false does not. If the holder loses its value, the next one
    // counts as first again.
    auto hadSources = std::make_shared<bool>(container->read(hasSourcesProvider).hasValue());
    followers->hasSources = container->listen(hasSourcesProvider, [container, raw, hadSources] {
        const bool hasValue = container->read(hasSourcesProvider).hasValue();
        const bool first = hasValue && !*hadSources;
        *hadSources = hasValue;
        if (first)
            raw->refresh();
    });

    // Seeded with the profile already at hand, so that one is not taken for a new arrival. From no
    // profile to A runs the boot sync, A to A does nothing, A to B re-evaluates, and A to none to
    // B runs it again, because the empty state is stored too.
    auto lastProfile =
        std::make_shared<std::optional<QString>>(currentProfileId(container->read(currentProfileProvider)));
    followers->profile = container->listen(currentProfileProvider, [container, lastProfile] {
        const auto now = currentProfileId(container->read(currentProfileProvider));
        const auto before = *lastProfile;
        *lastProfile = now;
        if (!now)
            return;
        const BootSyncHooks hooks = container->read(bootSyncHooksProvider);
        if (!before) {
            if (hooks.run)
                hooks.run();
        } else if (*before != *now) {
            if (hooks.reevaluate)
                hooks.reevaluate();
        }
    });

    auto deepLinks = std::make_shared<DeepLinkService>(raw);
    deepLinks->init();

    // The router goes with its holder: subscriptions first, then the router.
    ref.onDispose([followers, deepLinks] {
        followers->account.close();
        followers->disclaimer.close();
        followers->hasSources.close();
        followers->profile.close();
    });
    return router;
});

}  // namespace tavix
