#pragma once

#include <QVariantMap>
#include <functional>
#include <memory>

#include "base/time/clock.h"
#include "core/api/interceptor.h"

namespace tavix {

class AppLogger;

// Stamps each request's start time and reports every request, answer and
// failure as a breadcrumb (category "http") and an app-log line (tag "http":
// debug for requests and answers, warning for failures). Texts are redacted.
class TelemetryInterceptor : public Interceptor {
public:
    static constexpr auto kStartMs = "_requestStartMs";
    using BreadcrumbSink =
        std::function<void(const QString& category, const QString& message, const QVariantMap& data)>;

    TelemetryInterceptor(std::shared_ptr<Clock> clock, AppLogger& logger, BreadcrumbSink breadcrumbs = {});

    QCoro::Task<HookResult> onRequest(HttpRequest& request) override;
    QCoro::Task<HookResult> onResponse(HttpResponse& response) override;
    QCoro::Task<HookResult> onError(RequestError& error, HttpClient& client) override;

private:
    std::optional<qint64> elapsedMs(const HttpRequest& request) const;
    void breadcrumb(const QString& message, const QVariantMap& data = {}) const;

    std::shared_ptr<Clock> m_clock;
    AppLogger& m_logger;
    BreadcrumbSink m_breadcrumbs;
};

}  // namespace tavix
