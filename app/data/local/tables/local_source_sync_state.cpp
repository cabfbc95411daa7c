/*
 * Sync state rows go through the same generic record helpers for SQL, JSON, text and hashing, with
 * the sync state table definition supplying the columns.
 */
#include "data/local/tables/local_source_sync_state.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// Apart from the source id every field is optional, so a source with nothing recorded yet still
// reads as a valid row.
LocalSourceSyncState LocalSourceSyncState::fromRow(const SqlRow& row, const QString& prefix) {
    return record::rowFromSql<LocalSourceSyncState>(row, localSourceSyncStatesTable(), prefix);
}

SqlAssignments LocalSourceSyncState::toColumns() const {
    return record::rowToSql(*this, localSourceSyncStatesTable());
}

QJsonObject LocalSourceSyncState::toJson() const {
    return record::rowToJson(*this, localSourceSyncStatesTable());
}

QString LocalSourceSyncState::toString() const {
    return record::rowToText(*this, localSourceSyncStatesTable(), QStringLiteral("LocalSourceSyncState"));
}

size_t qHash(const LocalSourceSyncState& row, size_t seed) {
    return record::rowHash(row, seed);
}

}  // namespace tavix
