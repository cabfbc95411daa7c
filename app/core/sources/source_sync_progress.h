#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "core/sources/source_sync_result.h"
#include "models/sync_progress.h"

namespace tavix {

// One user-facing progress value of a sync started from the app. A value with
// neither a result nor a message is a running one.
struct SyncProgress {
    // "connecting", "downloading", "parsing", "storing",
    // "pushing_user_catalog", "cleanup", "done" or "error".
    QString status;
    qint64 current = 0;
    qint64 total = 0;
    // On "done" only.
    std::optional<SourceSyncResult> result;
    // On "error" only; already redacted.
    std::optional<QString> message;
    // On "error", unless the sync was cancelled.
    std::exception_ptr error;
    // On "storing" only: the engine's total exactly as reported.
    std::optional<qint64> reportedTotal;

    static SyncProgress done(SourceSyncResult result);
    static SyncProgress failed(QString message, std::exception_ptr error = nullptr);
    // The value an engine event stands for; none for "complete" and "error",
    // whose final value is built from the sync's own outcome.
    static std::optional<SyncProgress> fromEngineEvent(const SyncProgressEvent& event);

    bool isRunning() const { return !result && !message; }
    bool isDone() const { return result.has_value(); }
    bool isError() const { return message.has_value(); }
    // English label of the status ("Connecting...", "Storing channels...", …).
    QString phaseLabel() const;

    bool operator==(const SyncProgress&) const = default;
};

}  // namespace tavix
