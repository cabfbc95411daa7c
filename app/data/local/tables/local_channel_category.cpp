/*
 * Ties LocalChannelCategory to the shared record helpers, which use localChannelCategoriesTable()
 * to read a link from a result row and to write it as SQL, JSON or text.
 */
#include "data/local/tables/local_channel_category.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

LocalChannelCategory LocalChannelCategory::fromRow(const SqlRow& row, const QString& prefix) {
    return record::rowFromSql<LocalChannelCategory>(row, localChannelCategoriesTable(), prefix);
}

SqlAssignments LocalChannelCategory::toColumns() const {
    return record::rowToSql(*this, localChannelCategoriesTable());
}

QJsonObject LocalChannelCategory::toJson() const {
    return record::rowToJson(*this, localChannelCategoriesTable());
}

QString LocalChannelCategory::toString() const {
    return record::rowToText(*this, localChannelCategoriesTable(), QStringLiteral("LocalChannelCategory"));
}

// QHash and QSet need links that are equal under operator== to hash alike for the same seed.
size_t qHash(const LocalChannelCategory& row, size_t seed) {
    return record::rowHash(row, seed);
}

}  // namespace tavix
