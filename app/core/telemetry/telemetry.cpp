/*
 * Forwards static calls to one client shared by the whole process, so a user or breadcrumb set
 * anywhere shows up in later reports.
 */
#include "telemetry.h"

#include "base/async/spawn.h"
#include "base/logging/app_logger.h"
#include "base/time/clock.h"
#include "core/telemetry/crash_report_client.h"

namespace tavix {

// Initialisation of a function's static runs once, even when several threads make the first call
// together.
CrashReportClient& Telemetry::client() {
    // Never destroyed: a report may still be on its way when the process ends.
    static auto* instance = new CrashReportClient(AppLogger::instance(), systemClock());
    return *instance;
}

void Telemetry::start(const QString& endpoint) {
    client().start(endpoint);
}

void Telemetry::setUser(std::optional<QString> id) {
    client().setUser(std::move(id));
}

void Telemetry::breadcrumb(const QString& category, const QString& message, const QVariantMap& data) {
    client().addBreadcrumb(category, message, data);
}

void Telemetry::captureException(std::exception_ptr error, const QString& stackTrace,
                                 std::optional<QString> hint) {
    // The exception is turned into text here, before the background task starts.
    spawn(client().capture(CapturedError::fromException(std::move(error), stackTrace), std::move(hint)),
          QStringLiteral("crash report"));
}

}  // namespace tavix
