/*
 * Builds partial writes for the guide programme table. A caller starts from insert() or an empty
 * companion, sets further fields, and toColumns() turns the present ones into SQL assignments
 * through the shared table definition.
 */
#include "data/local/tables/local_epg_programs_companion.h"

#include "data/local/sql/record_support.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

// The description is the one column not asked for here: it stays absent, which differs from
// present with null, until the caller sets it.
LocalEpgProgramsCompanion LocalEpgProgramsCompanion::insert(const QString& id, const QString& sourceId,
                                                            const QString& tvgId, const QString& title,
                                                            const QDateTime& startTime,
                                                            const QDateTime& endTime) {
    LocalEpgProgramsCompanion companion;
    companion.id = id;
    companion.sourceId = sourceId;
    companion.tvgId = tvgId;
    companion.title = title;
    companion.startTime = startTime;
    companion.endTime = endTime;
    return companion;
}

SqlAssignments LocalEpgProgramsCompanion::toColumns() const {
    return record::companionToSql(*this, localEpgProgramsTable());
}

QString LocalEpgProgramsCompanion::toString() const {
    return QStringLiteral("LocalEpgProgramsCompanion(") +
           record::companionTextParts(*this, localEpgProgramsTable()).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

}  // namespace tavix
