/*
 * Builds the objects behind the app's network access, each from the providers it watches. The
 * backend client gathers configuration, clock, version, tokens, health, session expiry and
 * response cache, while the client for provider hosts gets only clock, version, locale and limits.
 * The backend client and the degraded flag share one health tracker, and assertApiHealthy() tests
 * that flag before a write.
 */
#include "providers/api_providers.h"

#include "base/platform/package_info.h"
#include "base/platform/platform_registry.h"
#include "core/api/api_clients.h"
#include "core/api/offline_action_exception.h"
#include "core/telemetry/telemetry.h"
#include "providers/cache_providers.h"
#include "providers/core_providers.h"

namespace tavix {

const ValueProvider<std::shared_ptr<AppVersion>> appVersionProvider("appVersionProvider", [](Ref&) {
    // AppVersion receives a function, so the platform service is looked up when the version is
    // asked for and not when this provider is built. Without a registered service a default
    // PackageInfo supplies version and build number, so the function never answers with nullopt.
    return std::make_shared<AppVersion>([]() -> std::optional<AppVersion::PackageVersion> {
        if (auto* package =
                PlatformRegistry::get<PackageInfoService>(QString::fromLatin1(platform::kPackageInfo)))
            return AppVersion::PackageVersion{package->version(), package->buildNumber()};
        const PackageInfo builtIn;
        return AppVersion::PackageVersion{builtIn.version(), builtIn.buildNumber()};
    });
});

const ValueProvider<std::shared_ptr<ApiHealthTracker>> apiHealthTrackerProvider(
    "apiHealthTrackerProvider",
    [](Ref& ref) { return std::make_shared<ApiHealthTracker>(ref.watch(clockProvider)); });

const ValueProvider<std::shared_ptr<SessionExpiry>> sessionExpiryProvider("sessionExpiryProvider", [](Ref&) {
    return std::make_shared<SessionExpiry>();
});

// The API client, the startup cache and the sign-in state all take their storage from this
// provider, and so work on the same object.
const ValueProvider<std::shared_ptr<TokenStorage>> tokenStorageProvider("tokenStorageProvider", [](Ref& ref) {
    return std::make_shared<TokenStorage>(ref.watch(preferenceStoreProvider), ref.watch(secureStoreProvider),
                                          ref.watch(clockProvider));
});

const ValueProvider<std::shared_ptr<HttpClient>> apiClientProvider("apiClientProvider", [](Ref& ref) {
    BackendClientParts parts;
    parts.baseUrl = backendApiBase(ref.watch(appConfigProvider).backendUrl);
    parts.clock = ref.watch(clockProvider);
    parts.version = ref.watch(appVersionProvider);
    parts.tokens = ref.watch(tokenStorageProvider);
    parts.health = ref.watch(apiHealthTrackerProvider);
    parts.sessionExpiry = ref.watch(sessionExpiryProvider);
    // The interceptor belongs to the same CacheService that authProvider clears through
    // clearResponseCache. A separate cache here would go on serving one account's replies after
    // that clearing.
    parts.responseCache = ref.watch(cacheServiceProvider)->interceptor();
    parts.breadcrumbs = [](const QString& category, const QString& message, const QVariantMap& data) {
        Telemetry::breadcrumb(category, message, data);
    };
    return makeBackendClient(parts);
});

const ValueProvider<std::shared_ptr<HttpClient>> providerHttpClientProvider(
    "providerHttpClientProvider", [](Ref& ref) {
        const AppConfig& config = ref.watch(appConfigProvider);
        // Both limits come from the configuration: the largest reply body in bytes, and the whole
        // request's time in seconds. A value of 30 in providerDeadlineSeconds becomes a total
        // timeout of 30 seconds.
        ProviderClientLimits limits;
        limits.maxBodyBytes = config.panelReplyMaxBytes;
        limits.totalTimeout = std::chrono::seconds(config.providerDeadlineSeconds);
        // The locale is passed as a function, so each call of it asks for the system locale at
        // that moment.
        return makeProviderClient(
            ref.watch(clockProvider), ref.watch(appVersionProvider), nullptr,
            [] { return QLocale::system(); }, limits);
    });

const ValueProvider<std::shared_ptr<HealthService>> healthServiceProvider(
    "healthServiceProvider", [](Ref& ref) {
        return std::make_shared<HealthService>(backendApiBase(ref.watch(appConfigProvider).backendUrl),
                                               ref.watch(appVersionProvider), ref.watch(clockProvider));
    });

const ValueProvider<std::shared_ptr<StartupCache>> startupCacheProvider("startupCacheProvider", [](Ref& ref) {
    return std::make_shared<StartupCache>(ref.watch(tokenStorageProvider),
                                          ref.watch(preferenceStoreProvider));
});

// The value is a snapshot. When the tracker signals a change, the provider invalidates itself and
// reads isDegraded() again, so the signal's own content is not needed.
const ValueProvider<bool> isApiDegradedProvider("isApiDegradedProvider", [](Ref& ref) {
    const auto tracker = ref.watch(apiHealthTrackerProvider);
    // Exists only to bound the connection's life. Deleting it on disposal makes Qt drop the
    // connection; otherwise the tracker, which lives longer, would go on calling into a
    // computation that has ended.
    auto* context = new QObject;
    QObject::connect(tracker.get(), &ApiHealthTracker::degradedChanged, context,
                     [ref]() mutable { ref.invalidateSelf(); });
    ref.onDispose([context] { delete context; });
    return tracker->isDegraded();
});

// Reads the flag instead of watching it, so a caller is not recomputed when the health changes,
// then leaves the throwing to the overload that takes a bool.
void assertApiHealthy(Ref& ref) {
    assertApiHealthy(ref.read(isApiDegradedProvider));
}

}  // namespace tavix
