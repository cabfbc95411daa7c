/*
 * Maps each sync phase to its lower-case name, which toString() then prefixes.
 */
#include "models/sync_phase.h"

namespace tavix {

QString syncPhaseName(SyncPhase phase) {
    switch (phase) {
        case SyncPhase::Credentials:
            return QStringLiteral("credentials");
        case SyncPhase::Download:
            return QStringLiteral("download");
        case SyncPhase::Parse:
            return QStringLiteral("parse");
        case SyncPhase::Upsert:
            return QStringLiteral("upsert");
        case SyncPhase::Push:
            return QStringLiteral("push");
        case SyncPhase::Analyze:
            return QStringLiteral("analyze");
        case SyncPhase::Complete:
            return QStringLiteral("complete");
        case SyncPhase::Error:
            return QStringLiteral("error");
    }
    // Reached only by a value outside the enumerators, such as a cast from 8; toString() then
    // yields just "SyncPhase.". Leaving out a default case lets compilers warn about an unhandled
    // phase.
    return QString();
}

QString toString(SyncPhase phase) {
    return QStringLiteral("SyncPhase.") + syncPhaseName(phase);
}

}  // namespace tavix
