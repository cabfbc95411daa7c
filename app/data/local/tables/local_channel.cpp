/*
 * Reads a LocalChannel from a result row and converts it to SQL, JSON, text or a hash, with the
 * column work left to the shared record helpers and localChannelsTable().
 */
#include "data/local/tables/local_channel.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// With the prefix "c" the id is read from "c.id", which keeps it apart from another table's id in
// a joined result.
LocalChannel LocalChannel::fromRow(const SqlRow& row, const QString& prefix) {
    return record::rowFromSql<LocalChannel>(row, localChannelsTable(), prefix);
}

SqlAssignments LocalChannel::toColumns() const {
    return record::rowToSql(*this, localChannelsTable());
}

QJsonObject LocalChannel::toJson() const {
    return record::rowToJson(*this, localChannelsTable());
}

QString LocalChannel::toString() const {
    return record::rowToText(*this, localChannelsTable(), QStringLiteral("LocalChannel"));
}

size_t qHash(const LocalChannel& row, size_t seed) {
    return record::rowHash(row, seed);
}

}  // namespace tavix
