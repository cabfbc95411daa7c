#pragma once

#include <QString>
#include <memory>

#include "core/api/http_client.h"
#include "core/api/interceptors/accept_language_interceptor.h"
#include "core/api/interceptors/telemetry_interceptor.h"

namespace tavix {

class ApiHealthTracker;
class AppLogger;
class AppVersion;
class SessionExpiry;
class TokenStorage;

// What the backend's shared client is built from.
struct BackendClientParts {
    QString baseUrl;  // ends in "/api"
    std::shared_ptr<Clock> clock;
    std::shared_ptr<AppVersion> version;
    std::shared_ptr<TokenStorage> tokens;
    std::shared_ptr<ApiHealthTracker> health;
    std::shared_ptr<SessionExpiry> sessionExpiry;
    AppLogger* logger = nullptr;  // the app's logger when null
    AcceptLanguageInterceptor::LocaleSource locale = [] { return QLocale::system(); };
    TelemetryInterceptor::BreadcrumbSink breadcrumbs;
    // The response cache's interceptor, last in the chain; none when the cache
    // is not open.
    std::shared_ptr<Interceptor> responseCache;
};

// The configured backend address with "/api" at its end (added when missing).
QString backendApiBase(const QString& backendUrl);

// The backend's client: time-out, language, version, telemetry, authorisation,
// health and (when given) response-cache interceptors, in that order.
std::shared_ptr<HttpClient> makeBackendClient(const BackendClientParts& parts);

// What any one provider answer may cost, unless a request sets its own
// limits: its body size (0: none) and its whole duration.
struct ProviderClientLimits {
    qint64 maxBodyBytes = 0;
    std::optional<std::chrono::milliseconds> totalTimeout;
};

// The client for playlists, panels, guides and streams: the same mechanism
// without authorisation, health or cache, following redirects; absolute
// addresses only.
std::shared_ptr<HttpClient> makeProviderClient(
    std::shared_ptr<Clock> clock, std::shared_ptr<AppVersion> version, AppLogger* logger = nullptr,
    AcceptLanguageInterceptor::LocaleSource locale = [] { return QLocale::system(); },
    ProviderClientLimits limits = {});

}  // namespace tavix
