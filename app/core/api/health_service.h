#pragma once

#include <memory>

#include <qcoro/qcorotask.h>

#include "core/api/http_client.h"

namespace tavix {

class AppVersion;

// Explicit reachability probe of the backend, before sign-in, registration and
// the first profile: GET /health on a client of its own (3 s to connect, 3 s to
// answer, the version header only). It never feeds the health flag and never
// throws.
class HealthService {
public:
    static constexpr std::chrono::milliseconds kTimeout{3000};

    HealthService(const QString& baseUrl, std::shared_ptr<AppVersion> version, std::shared_ptr<Clock> clock);

    QCoro::Task<bool> ping();

private:
    std::unique_ptr<HttpClient> m_client;
};

}  // namespace tavix
