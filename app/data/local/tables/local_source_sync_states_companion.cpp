/*
 * Builds partial writes for the sync state table, where a field left absent is kept out of the SQL
 * assignments.
 */
#include "data/local/tables/local_source_sync_states_companion.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// Only the source id is required; the six sync result fields stay absent until the caller sets
// them.
LocalSourceSyncStatesCompanion LocalSourceSyncStatesCompanion::insert(const QString& sourceId) {
    LocalSourceSyncStatesCompanion companion;
    companion.sourceId = sourceId;
    return companion;
}

SqlAssignments LocalSourceSyncStatesCompanion::toColumns() const {
    return record::companionToSql(*this, localSourceSyncStatesTable());
}

QString LocalSourceSyncStatesCompanion::toString() const {
    return QStringLiteral("LocalSourceSyncStatesCompanion(") +
           record::companionTextParts(*this, localSourceSyncStatesTable()).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace tavix
