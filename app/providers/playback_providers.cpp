/*
 * Wires the play launcher and the live TV navigation to the provider container. Each gets a struct
 * of callbacks that look up their provider when called, so a replaced repository, router or token
 * store is picked up at the next use. The navigation struct also carries a full set of launcher
 * dependencies, so a channel opened through it can be launched by the same rules. The callbacks
 * keep a raw container pointer, which must stay valid as long as the launcher or navigation is
 * used.
 */
#include "providers/playback_providers.h"

#include "models/profile.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "providers/hidden_category_providers.h"
#include "providers/live_tv_providers.h"
#include "providers/profile_providers.h"
#include "providers/router_providers.h"
#include "providers/shell_providers.h"
#include "providers/source_providers.h"
#include "providers/sync_providers.h"
#include "providers/xtream_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<QualityPickerService>> qualityPickerServiceProvider(
    "qualityPickerServiceProvider", [](Ref&) { return std::make_shared<QualityPickerService>(); });

// The callbacks capture the pointer and not the reference parameter, which makes them independent
// of this call's scope once the struct has been returned.
PlayLauncher::Dependencies playLauncherDependencies(ProviderContainer& container) {
    ProviderContainer* c = &container;
    return PlayLauncher::Dependencies{
        .repository = [c] { return c->read(localChannelRepositoryProvider); },
        .urlBuilder = [c] { return c->read(xtreamUrlBuilderProvider); },
        .profileId = [c]() -> QCoro::Task<QString> {
            // Nothing is caught here: when no current profile can be had, the error reaches the
            // code that awaits the id. The navigation callbacks below treat their failures
            // differently.
            auto profile = c->future(currentProfileProvider);
            const Profile current = co_await profile;
            co_return current.id();
        },
        .ensureTmdbValidated =
            [c](QString channelId) { return ensureTmdbValidated(*c, std::move(channelId)); },
        .push = [c](const QString& address,
                    const QVariant& extra) { c->read(routerProvider)->push(address, extra); },
        .showSnackBar =
            [c](SnackBarMessage message) { c->read(snackBarServiceProvider)->show(std::move(message)); },
    };
}

PlayLauncher playLauncher(ProviderContainer& container) {
    return PlayLauncher(playLauncherDependencies(container));
}

LiveTvNavigation::Dependencies liveTvNavigationDependencies(ProviderContainer& container) {
    ProviderContainer* c = &container;
    return LiveTvNavigation::Dependencies{
        .repository = [c] { return c->read(localChannelRepositoryProvider); },
        .sources = [c]() -> QCoro::Task<QList<Source>> {
            // A failed load counts as having no sources, so the navigation goes on with an empty
            // list and gets no exception from here.
            try {
                auto loading = c->future(sourcesProvider);
                co_return co_await loading;
            } catch (...) {
                co_return QList<Source>();
            }
        },
        .hiddenChannelIds = [c]() -> QCoro::Task<QSet<QString>> {
            // A failed load gives an empty set, which means that no channel counts as hidden.
            // Opening a channel does not depend on this list being available.
            try {
                auto loading = c->future(hiddenChannelIdsProvider);
                co_return co_await loading;
            } catch (...) {
                co_return QSet<QString>();
            }
        },
        .tokens = [c] { return c->read(tokenStorageProvider); },
        .showLiveQualityPicker =
            [c](std::optional<QString> quality, std::optional<QString> sourceId,
                QList<QualityVariant> copies) {
                // Goes through the one shared service, so the request reaches whoever listens to
                // that instance. A service made on the spot would have no listener.
                return c->read(qualityPickerServiceProvider)
                    ->showLiveQualityPicker(std::move(quality), std::move(sourceId), std::move(copies));
            },
        .replaceLiveState =
            [c](LiveTvState state) { c->notifier(liveTvStateProvider).replace(std::move(state)); },
        .push = [c](const QString& address,
                    const QVariant& extra) { c->read(routerProvider)->push(address, extra); },
        .launcher = playLauncherDependencies(container),
    };
}

LiveTvNavigation liveTvNavigation(ProviderContainer& container) {
    return LiveTvNavigation(liveTvNavigationDependencies(container));
}

}  // namespace tavix
