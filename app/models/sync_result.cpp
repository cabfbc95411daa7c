/*
 * Formats a sync's totals as one line; each chained arg() fills the lowest-numbered marker left.
 */
#include "models/sync_result.h"

namespace tavix {

QString SyncResult::toString() const {
    return QStringLiteral("SyncResult(items=%1, dur=%2ms, +%3 ~%4 -%5)")
        .arg(items)
        .arg(static_cast<qint64>(duration.count()))
        .arg(inserted)
        .arg(updated)
        .arg(deleted);
}

}  // namespace tavix
