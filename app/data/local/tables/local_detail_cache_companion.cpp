/*
 * Builds the write form of a cached detail payload and renders it as SQL assignments or text
 * through localDetailCacheTable().
 */
#include "data/local/tables/local_detail_cache_companion.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// Sets all four fields, so nothing is left to a column default. The fetch time comes from the
// caller; it is not taken from the clock here.
LocalDetailCacheCompanion LocalDetailCacheCompanion::insert(qint64 tmdbId, const QString& type,
                                                            const QString& payloadJson,
                                                            const QDateTime& fetchedAt) {
    LocalDetailCacheCompanion companion;
    companion.tmdbId = tmdbId;
    companion.type = type;
    companion.payloadJson = payloadJson;
    companion.fetchedAt = fetchedAt;
    return companion;
}

SqlAssignments LocalDetailCacheCompanion::toColumns() const {
    return record::companionToSql(*this, localDetailCacheTable());
}

QString LocalDetailCacheCompanion::toString() const {
    return QStringLiteral("LocalDetailCacheCompanion(") +
           record::companionTextParts(*this, localDetailCacheTable()).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace tavix
