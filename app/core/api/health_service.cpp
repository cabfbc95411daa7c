/*
 * Runs its probe on a separate HttpClient, so the short timeouts apply to nothing else, and turns
 * the outcome into a bool.
 */
#include "core/api/health_service.h"

#include "core/api/interceptors/app_version_interceptor.h"

namespace tavix {

HealthService::HealthService(const QString& baseUrl, std::shared_ptr<AppVersion> version,
                             std::shared_ptr<Clock> clock) {
    HttpClientOptions options;
    options.baseUrl = baseUrl;
    options.connectTimeout = kTimeout;
    options.receiveTimeout = kTimeout;
    options.clock = std::move(clock);
    m_client = std::make_unique<HttpClient>(
        options, std::vector<std::shared_ptr<Interceptor>>{std::make_shared<AppVersionInterceptor>(version)});
}

QCoro::Task<bool> HealthService::ping() {
    try {
        const auto response = co_await m_client->get(QStringLiteral("/health"));
        co_return response.isSuccess();
    } catch (...) {
        // get() also throws for a failed status, so a 503 ends here just like a timeout.
        co_return false;
    }
}

}  // namespace tavix
