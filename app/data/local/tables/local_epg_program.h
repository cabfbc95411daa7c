#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/table_info.h"

namespace tavix {

class SqlRow;

// One row of `local_epg_programs`: a programme of one guide channel of one source.
// A plain immutable value: fields in column order, nullable exactly where the
// column is; times are local date-times built from whole Unix seconds.
struct LocalEpgProgram {
    QString id;
    QString sourceId;
    QString tvgId;
    QString title;
    std::optional<QString> description;
    QDateTime startTime;
    QDateTime endTime;

    static constexpr auto kRecordName = "LocalEpgProgram";
    // Member pointers in column order; the table definition names them.
    static constexpr auto fields() {
        return std::make_tuple(&LocalEpgProgram::id, &LocalEpgProgram::sourceId, &LocalEpgProgram::tvgId,
                               &LocalEpgProgram::title, &LocalEpgProgram::description,
                               &LocalEpgProgram::startTime, &LocalEpgProgram::endTime);
    }

    // Reads a result row by column name, each optionally prefixed by
    // `prefix` and a dot; throws DbError when a NOT NULL column holds NULL.
    static LocalEpgProgram fromRow(const SqlRow& row, const QString& prefix = {});
    // SQL form: every non-null field, so a row handed to a write writes those.
    SqlAssignments toColumns() const;
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const LocalEpgProgram&) const = default;
};

size_t qHash(const LocalEpgProgram& row, size_t seed = 0);

}  // namespace tavix
