/*
 * Binds LocalAccount to the shared record helpers, which pair its fields with
 * localAccountStateTable() to read a result row and to produce the SQL, JSON and text forms.
 */
#include "data/local/tables/local_account.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

LocalAccount LocalAccount::fromRow(const SqlRow& row, const QString& prefix) {
    return record::rowFromSql<LocalAccount>(row, localAccountStateTable(), prefix);
}

// An empty optional is left out, so writing these columns cannot clear a stored lastVacuumAt; a
// companion holding a present null can.
SqlAssignments LocalAccount::toColumns() const {
    return record::rowToSql(*this, localAccountStateTable());
}

QJsonObject LocalAccount::toJson() const {
    return record::rowToJson(*this, localAccountStateTable());
}

QString LocalAccount::toString() const {
    return record::rowToText(*this, localAccountStateTable(), QStringLiteral("LocalAccount"));
}

size_t qHash(const LocalAccount& row, size_t seed) {
    return record::rowHash(row, seed);
}

}  // namespace tavix
