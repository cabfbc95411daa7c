/*
 * Follows a request from its start stamp to its answer or failure and reports each stage to the
 * breadcrumb sink and the logger. The stamp travels in the request's extra map, so the later hooks
 * can work out the duration without any state in the interceptor. The hooks only observe the
 * outcome and pass it on.
 */
#include "core/api/interceptors/telemetry_interceptor.h"

#include "base/logging/app_logger.h"
#include "base/logging/redaction.h"

namespace tavix {

namespace {
QString describe(const HttpRequest& request) {
    return redactSecrets(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.displayPath());
}
}  // namespace

TelemetryInterceptor::TelemetryInterceptor(std::shared_ptr<Clock> clock, AppLogger& logger,
                                           BreadcrumbSink breadcrumbs)
    : m_clock(std::move(clock)), m_logger(logger), m_breadcrumbs(std::move(breadcrumbs)) {}

// Gives nothing for a request without a stamp, so the log line leaves "ms" out instead of showing
// a false duration. A stamp of 1200 read at 1500 gives 300.
std::optional<qint64> TelemetryInterceptor::elapsedMs(const HttpRequest& request) const {
    const QVariant start = request.extra.value(QLatin1String(kStartMs));
    if (!start.isValid())
        return std::nullopt;
    return m_clock->nowMs() - start.toLongLong();
}

// Redacts only the data; the message must arrive redacted, as describe() returns it. Without a
// sink the call does nothing.
void TelemetryInterceptor::breadcrumb(const QString& message, const QVariantMap& data) const {
    if (m_breadcrumbs)
        m_breadcrumbs(QStringLiteral("http"), message, redactSecrets(data));
}

QCoro::Task<HookResult> TelemetryInterceptor::onRequest(HttpRequest& request) {
    // A re-sent copy that passes here again gets a fresh stamp in place of the old one, so its
    // time covers only its own attempt.
    request.extra.insert(QLatin1String(kStartMs), m_clock->nowMs());
    const QString message = describe(request);
    breadcrumb(message);
    m_logger.debug(QStringLiteral("http"), message);
    co_return HookResult::next();
}

QCoro::Task<HookResult> TelemetryInterceptor::onResponse(HttpResponse& response) {
    const QString message =
        describe(response.request) + QStringLiteral(" → ") + QString::number(response.status);
    QVariantMap data{{QStringLiteral("status"), response.status}};
    if (const auto ms = elapsedMs(response.request))
        data.insert(QStringLiteral("ms"), *ms);
    breadcrumb(message);
    m_logger.debug(QStringLiteral("http"), message, data);
    co_return HookResult::next();
}

QCoro::Task<HookResult> TelemetryInterceptor::onError(RequestError& error, HttpClient&) {
    const QString kind = RequestError::kindName(error.kind());
    const auto status = error.status();
    // Ends in the status when a response came, as in "503", and otherwise in the kind, as in
    // "receiveTimeout".
    const QString message =
        describe(error.request()) + QStringLiteral(" → ") + (status ? QString::number(*status) : kind);
    breadcrumb(message, {{QStringLiteral("message"), error.message()}});
    // The error's message was already redacted when the error was built.
    QVariantMap data{{QStringLiteral("type"), kind}, {QStringLiteral("message"), error.message()}};
    if (const auto ms = elapsedMs(error.request()))
        data.insert(QStringLiteral("ms"), *ms);
    m_logger.warning(QStringLiteral("http"), message, data);
    co_return HookResult::next();
}

}  // namespace tavix
