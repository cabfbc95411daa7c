/*
 * Guide programme rows are converted to and from SQL, and to JSON and text, by the generic record
 * helpers, driven by one shared table definition.
 */
#include "data/local/tables/local_epg_program.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

LocalEpgProgram LocalEpgProgram::fromRow(const SqlRow& row, const QString& prefix) {
    return record::rowFromSql<LocalEpgProgram>(row, localEpgProgramsTable(), prefix);
}

SqlAssignments LocalEpgProgram::toColumns() const {
    return record::rowToSql(*this, localEpgProgramsTable());
}

QJsonObject LocalEpgProgram::toJson() const {
    return record::rowToJson(*this, localEpgProgramsTable());
}

QString LocalEpgProgram::toString() const {
    return record::rowToText(*this, localEpgProgramsTable(), QStringLiteral("LocalEpgProgram"));
}

// Equality compares every field, so the hash has to come from the row's values for equal rows to
// hash alike.
size_t qHash(const LocalEpgProgram& row, size_t seed) {
    return record::rowHash(row, seed);
}

}  // namespace tavix
