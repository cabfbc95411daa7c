#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "base/logging/log_entry.h"

namespace tavix {

// What the log upload says about the app besides the log itself.
struct DebugLogUploadInfo {
    QString version;
    QString buildNumber;
    QString profileId;
};

// The backend path the log goes to.
inline constexpr auto kDebugLogUploadPath = "/debug/logs";

// The JSON body of a log upload, keys in a fixed order: "app_version"
// (version, " (", build number, ")"), "platform" ("linux"), "device" (the
// fixed desktop description), "profile_id", and "entries": each entry in the
// log's export form ("ts", "level", "tag", "message", then "data" when it has
// any), oldest first. Messages and data pass the secret redaction once more
// on the way out.
QByteArray debugLogUploadBody(const DebugLogUploadInfo& info, const QList<LogEntry>& entries);

}  // namespace tavix
