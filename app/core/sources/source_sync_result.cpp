/*
 * Builds a short text from a sync's two counts, naming only those above zero: 0 new and 4 updated
 * gives "4 updated".
 */
#include "core/sources/source_sync_result.h"

#include <QStringList>

namespace tavix {

QString SourceSyncResult::summaryMessage() const {
    QStringList parts;
    if (newCount > 0)
        parts << QStringLiteral("%1 new").arg(newCount);
    if (updatedCount > 0)
        parts << QStringLiteral("%1 updated").arg(updatedCount);
    return parts.isEmpty() ? QStringLiteral("No changes") : parts.join(QStringLiteral(", "));
}

}  // namespace tavix
