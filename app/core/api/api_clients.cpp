/*
 * Assembles the HTTP clients for the backend and for providers, each from options and an ordered
 * interceptor chain. The backend's chain adds authorisation, health and an optional cache, and its
 * authorisation step is given a factory for a separate, smaller client.
 */
#include "core/api/api_clients.h"

#include "base/logging/app_logger.h"
#include "core/api/interceptors/api_health_interceptor.h"
#include "core/api/interceptors/app_version_interceptor.h"
#include "core/api/interceptors/auth_interceptor.h"
#include "core/api/interceptors/timeout_interceptor.h"

namespace tavix {

namespace {
const HeaderList kJsonHeaders = {{"Content-Type", "application/json"}};
constexpr std::chrono::milliseconds kRefreshTimeout{10000};
}  // namespace

QString backendApiBase(const QString& backendUrl) {
    QString base = backendUrl;
    // Slashes go first so that the suffix test sees the real end: "host/api//" becomes "host/api"
    // and is left so, while "host/" becomes "host/api".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (!base.endsWith(QLatin1String("/api")))
        base += QLatin1String("/api");
    return base;
}

std::shared_ptr<HttpClient> makeBackendClient(const BackendClientParts& parts) {
    AppLogger& logger = parts.logger ? *parts.logger : AppLogger::instance();
    const QString baseUrl = parts.baseUrl;
    const auto clock = parts.clock;
    const auto version = parts.version;
    // Captures copies of the three values, not `parts`, which is a reference and may be gone when
    // the factory is called. The client it makes has no AuthInterceptor, so its requests cannot
    // set off another round of authorisation.
    auto refreshClient = [baseUrl, clock, version] {
        HttpClientOptions options;
        options.baseUrl = baseUrl;
        options.connectTimeout = kRefreshTimeout;
        options.receiveTimeout = kRefreshTimeout;
        options.defaultHeaders = kJsonHeaders;
        options.clock = clock;
        return std::make_unique<HttpClient>(options, std::vector<std::shared_ptr<Interceptor>>{
                                                         std::make_shared<AppVersionInterceptor>(version)});
    };

    std::vector<std::shared_ptr<Interceptor>> chain{
        std::make_shared<TimeoutInterceptor>(),
        std::make_shared<AcceptLanguageInterceptor>(parts.locale),
        std::make_shared<AppVersionInterceptor>(parts.version),
        std::make_shared<TelemetryInterceptor>(parts.clock, logger, parts.breadcrumbs),
        std::make_shared<AuthInterceptor>(parts.tokens, refreshClient, parts.sessionExpiry),
        std::make_shared<ApiHealthInterceptor>(parts.health),
    };
    // A null pointer is kept out of the chain; a given cache goes behind all the others.
    if (parts.responseCache)
        chain.push_back(parts.responseCache);

    HttpClientOptions options;
    options.baseUrl = parts.baseUrl;
    options.defaultHeaders = kJsonHeaders;
    options.clock = parts.clock;
    return std::make_shared<HttpClient>(options, std::move(chain));
}

std::shared_ptr<HttpClient> makeProviderClient(std::shared_ptr<Clock> clock,
                                               std::shared_ptr<AppVersion> version, AppLogger* logger,
                                               AcceptLanguageInterceptor::LocaleSource locale,
                                               ProviderClientLimits limits) {
    AppLogger& log = logger ? *logger : AppLogger::instance();
    std::vector<std::shared_ptr<Interceptor>> chain{
        std::make_shared<TimeoutInterceptor>(),
        std::make_shared<AcceptLanguageInterceptor>(std::move(locale)),
        std::make_shared<AppVersionInterceptor>(version),
        std::make_shared<TelemetryInterceptor>(clock, log),
    };
    // No base address and no JSON content type are set here, unlike for the backend.
    HttpClientOptions options;
    options.followRedirects = true;
    options.maxBodyBytes = limits.maxBodyBytes;
    options.totalTimeout = limits.totalTimeout;
    // Moved only now, because the telemetry interceptor above needed its own copy of the pointer.
    options.clock = std::move(clock);
    return std::make_shared<HttpClient>(options, std::move(chain));
}

}  // namespace tavix
