/*
 * Connects LocalCategory to the shared record helpers, with localCategoriesTable() supplying the
 * column definitions for reading a row and for the SQL, JSON and text forms.
 */
#include "data/local/tables/local_category.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

LocalCategory LocalCategory::fromRow(const SqlRow& row, const QString& prefix) {
    return record::rowFromSql<LocalCategory>(row, localCategoriesTable(), prefix);
}

// No field here is optional, so writing a whole row also writes displayOrder, even when it still
// holds its initial 0.
SqlAssignments LocalCategory::toColumns() const {
    return record::rowToSql(*this, localCategoriesTable());
}

QJsonObject LocalCategory::toJson() const {
    return record::rowToJson(*this, localCategoriesTable());
}

QString LocalCategory::toString() const {
    return record::rowToText(*this, localCategoriesTable(), QStringLiteral("LocalCategory"));
}

size_t qHash(const LocalCategory& row, size_t seed) {
    return record::rowHash(row, seed);
}

}  // namespace tavix
