#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <deque>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/telemetry/crash_report_dsn.h"

namespace tavix {

class AppLogger;
class HttpClient;

// One error as a crash event carries it.
struct CapturedError {
    QString type;
    QString value;
    // The error's own text, or empty when none.
    QString stackTrace;

    static CapturedError fromException(std::exception_ptr error, QString stackTrace = {});
};

// The crash-report client: the scope (user, breadcrumbs) and the sending of
// error events. Every error it is given goes to the app log; it is sent to
// the reporting service only once the client was started with a valid
// endpoint. Every text passes the secret redaction first, and the drop rule
// below keeps known harmless errors out of the reports. Nothing it does is
// reported back to the caller.
class CrashReportClient {
public:
    static constexpr auto kEnvironment = "production";
    static constexpr auto kRelease = "3.4.0";
    static constexpr int kMaxBreadcrumbs = 100;

    CrashReportClient(AppLogger& logger, std::shared_ptr<Clock> clock);
    ~CrashReportClient();

    // Starts sending to `endpoint` (the crash-report setting); an empty or
    // invalid setting leaves the client recording locally only.
    void start(const QString& endpoint);
    bool isSending() const { return m_http != nullptr; }

    void setUser(std::optional<QString> id);
    void addBreadcrumb(const QString& category, const QString& message, const QVariantMap& data = {});
    QList<QJsonObject> breadcrumbs() const;

    // Logs the error; once started, sends it unless the drop rule says no.
    // Finishes when the send has ended; a failed send ends quietly.
    QCoro::Task<void> capture(CapturedError error, std::optional<QString> hint = std::nullopt);

    // The event for `error` with the scope as it is now.
    QJsonObject buildEvent(const CapturedError& error, const std::optional<QString>& hint) const;
    // False for an event whose first exception's text says it is one of the
    // known harmless errors; an event without exceptions is sent.
    static bool shouldSend(const QJsonObject& event);

private:
    AppLogger& m_logger;
    std::shared_ptr<Clock> m_clock;
    std::optional<CrashReportDsn> m_dsn;
    std::shared_ptr<HttpClient> m_http;
    std::optional<QString> m_userId;
    std::deque<QJsonObject> m_breadcrumbs;
};

}  // namespace tavix
