#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/field_value.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// The write form of LocalEpgProgram: each field absent (not written: the default or the
// stored value stays) or present, possibly with null for a nullable column.
struct LocalEpgProgramsCompanion {
    FieldValue<QString> id;
    FieldValue<QString> sourceId;
    FieldValue<QString> tvgId;
    FieldValue<QString> title;
    FieldValue<std::optional<QString>> description;
    FieldValue<QDateTime> startTime;
    FieldValue<QDateTime> endTime;

    // A companion for a new row: the required columns present, every other
    // field absent until set.
    static LocalEpgProgramsCompanion insert(const QString& id, const QString& sourceId, const QString& tvgId,
                                            const QString& title, const QDateTime& startTime,
                                            const QDateTime& endTime);

    static constexpr auto kRecordName = "LocalEpgProgramsCompanion";
    // Column members in column order.
    static constexpr auto fields() {
        return std::make_tuple(&LocalEpgProgramsCompanion::id, &LocalEpgProgramsCompanion::sourceId,
                               &LocalEpgProgramsCompanion::tvgId, &LocalEpgProgramsCompanion::title,
                               &LocalEpgProgramsCompanion::description, &LocalEpgProgramsCompanion::startTime,
                               &LocalEpgProgramsCompanion::endTime);
    }

    // SQL form: the present fields only.
    SqlAssignments toColumns() const;
    QString toString() const;

    bool operator==(const LocalEpgProgramsCompanion&) const = default;
};

}  // namespace tavix
