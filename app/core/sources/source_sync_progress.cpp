/*
 * Translates the sync engine's events into SyncProgress values and their status into a display
 * label. fromEngineEvent() covers the running phases, while done() and failed() build the two end
 * states. phaseLabel() compares against the same status texts that fromEngineEvent() writes, so a
 * renamed status has to change in both.
 */
#include "core/sources/source_sync_progress.h"

namespace tavix {

SyncProgress SyncProgress::done(SourceSyncResult result) {
    SyncProgress progress;
    progress.status = QStringLiteral("done");
    progress.result = std::move(result);
    return progress;
}

SyncProgress SyncProgress::failed(QString message, std::exception_ptr error) {
    SyncProgress progress;
    progress.status = QStringLiteral("error");
    progress.message = std::move(message);
    // The original exception travels beside the message, so a receiver can still examine its type.
    progress.error = std::move(error);
    return progress;
}

std::optional<SyncProgress> SyncProgress::fromEngineEvent(const SyncProgressEvent& event) {
    SyncProgress progress;
    switch (event.phase) {
        case SyncPhase::Credentials:
            progress.status = QStringLiteral("connecting");
            return progress;
        case SyncPhase::Download:
            progress.status = QStringLiteral("downloading");
            progress.current = event.processed.value_or(0);
            progress.total = event.total.value_or(0);
            return progress;
        case SyncPhase::Parse:
            progress.status = QStringLiteral("parsing");
            return progress;
        case SyncPhase::Upsert:
            progress.status = QStringLiteral("storing");
            progress.current = event.processed.value_or(0);
            progress.total = event.total.value_or(0);
            // Unlike total, this keeps the difference between no total and a total of 0. An event
            // with 200 processed and no total gives current 200, total 0 and an empty
            // reportedTotal.
            progress.reportedTotal = event.total;
            return progress;
        case SyncPhase::Push:
            progress.status = QStringLiteral("pushing_user_catalog");
            return progress;
        case SyncPhase::Analyze:
            progress.status = QStringLiteral("cleanup");
            return progress;
        // The end phases give none because an end state needs a result or an error, which done()
        // and failed() take as arguments.
        case SyncPhase::Complete:
        case SyncPhase::Error:
            return std::nullopt;
    }
    // Reached only when the phase holds a value outside the cases above. The switch has no
    // default, so compilers can warn when a new phase is not handled.
    return std::nullopt;
}

QString SyncProgress::phaseLabel() const {
    if (status == QLatin1String("connecting"))
        return QStringLiteral("Connecting...");
    if (status == QLatin1String("downloading"))
        return QStringLiteral("Downloading...");
    if (status == QLatin1String("parsing"))
        return QStringLiteral("Parsing...");
    // A total of 0 also stands for an unknown one, and then the shorter label is used.
    if (status == QLatin1String("storing"))
        return total > 0 ? QStringLiteral("Storing channels...") : QStringLiteral("Storing...");
    if (status == QLatin1String("pushing_user_catalog"))
        return QStringLiteral("Updating recommendations...");
    if (status == QLatin1String("cleanup"))
        return QStringLiteral("Cleaning up old channels...");
    // Statuses without a label, such as "done" and "error", are returned unchanged.
    return status;
}

}  // namespace tavix
