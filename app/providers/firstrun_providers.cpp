/*
 * Builds the view models of two pages and hands them their surroundings as callbacks, so they get
 * no provider container of their own. Most callbacks keep a plain pointer to the container and
 * look providers up when called. The container must therefore outlive both view models and the
 * tasks they start.
 */
#include "providers/firstrun_providers.h"

#include "base/logging/app_logger.h"
#include "base/platform/package_info.h"
#include "base/platform/platform_registry.h"
#include "core/auth/token_storage.h"
#include "providers/api_providers.h"
#include "providers/core_providers.h"
#include "providers/profile_providers.h"
#include "providers/router_providers.h"

namespace tavix {

std::unique_ptr<DisclaimerViewModel> makeDisclaimerViewModel(ProviderContainer& container, QObject* parent) {
    ProviderContainer* scope = &container;
    DisclaimerDependencies deps;
    deps.storeAcceptance = [scope]() -> QCoro::Task<bool> {
        const std::shared_ptr<TokenStorage> tokens = scope->read(tokenStorageProvider);
        auto storing = tokens->setPref(QString::fromLatin1(kDisclaimerAccepted), QStringLiteral("true"));
        const bool stored = co_await storing;
        co_return stored;
    };
    // The invalidation has to come first: otherwise the future could answer with the flag as it
    // was before the acceptance was stored. Awaiting the future means the flag has been read again
    // by the time this task ends.
    deps.reloadFlag = [scope]() -> QCoro::Task<void> {
        scope->invalidate(disclaimerAcceptedProvider);
        auto reading = scope->future(disclaimerAcceptedProvider);
        co_await reading;
    };
    return std::make_unique<DisclaimerViewModel>(std::move(deps), parent);
}

std::unique_ptr<DebugLogViewModel> makeDebugLogViewModel(ProviderContainer& container, AppLogger* logger,
                                                         QObject* parent) {
    ProviderContainer* scope = &container;
    DebugLogDependencies deps;
    deps.logger = logger;
    deps.clock = container.read(clockProvider);
    // Looked up at each call, so a client replaced after the page was built is picked up.
    deps.client = [scope] { return scope->read(apiClientProvider); };
    deps.package = [] {
        if (auto* package =
                PlatformRegistry::get<PackageInfoService>(QString::fromLatin1(platform::kPackageInfo)))
            return AppVersion::PackageVersion{package->version(), package->buildNumber()};
        // Without a registered package service the version comes from a default-constructed
        // PackageInfo.
        const PackageInfo builtIn;
        return AppVersion::PackageVersion{builtIn.version(), builtIn.buildNumber()};
    };
    deps.profileId = [scope]() -> QCoro::Task<QString> {
        auto reading = scope->future(currentProfileProvider);
        const Profile profile = co_await reading;
        co_return profile.id();
    };
    return std::make_unique<DebugLogViewModel>(std::move(deps), parent);
}

}  // namespace tavix
