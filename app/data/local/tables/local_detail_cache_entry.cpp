/*
 * Links LocalDetailCacheEntry to the shared record helpers, with localDetailCacheTable()
 * describing the columns for reading a row and for the SQL, JSON and text forms.
 */
#include "data/local/tables/local_detail_cache_entry.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

LocalDetailCacheEntry LocalDetailCacheEntry::fromRow(const SqlRow& row, const QString& prefix) {
    return record::rowFromSql<LocalDetailCacheEntry>(row, localDetailCacheTable(), prefix);
}

SqlAssignments LocalDetailCacheEntry::toColumns() const {
    return record::rowToSql(*this, localDetailCacheTable());
}

QJsonObject LocalDetailCacheEntry::toJson() const {
    return record::rowToJson(*this, localDetailCacheTable());
}

QString LocalDetailCacheEntry::toString() const {
    return record::rowToText(*this, localDetailCacheTable(), QStringLiteral("LocalDetailCacheEntry"));
}

// Takes no table definition, and passes the seed on so that a container's own seed affects the
// result.
size_t qHash(const LocalDetailCacheEntry& row, size_t seed) {
    return record::rowHash(row, seed);
}

}  // namespace tavix
