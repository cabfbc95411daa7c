#pragma once

#include <QString>
#include <QVariantMap>
#include <exception>
#include <optional>

namespace tavix {

class CrashReportClient;

// The static front of the process's crash-report client, for code that has
// no container at hand. Before start() (after the first frame) errors reach
// the app log only.
class Telemetry {
public:
    // The process's client (made on first use, on the system clock and the
    // app logger).
    static CrashReportClient& client();

    // `endpoint`: the crash-report setting; empty keeps reports local.
    static void start(const QString& endpoint);

    // None removes the user.
    static void setUser(std::optional<QString> id);
    static void breadcrumb(const QString& category, const QString& message, const QVariantMap& data = {});
    // Runs in the background; reports nothing back.
    static void captureException(std::exception_ptr error, const QString& stackTrace = {},
                                 std::optional<QString> hint = std::nullopt);
};

}  // namespace tavix
