#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/table_info.h"

namespace tavix {

class SqlRow;

// One row of `local_categories`: a category of one source and content type.
// A plain immutable value: fields in column order, nullable exactly where the
// column is; times are local date-times built from whole Unix seconds.
struct LocalCategory {
    QString id;
    QString sourceId;
    QString name;
    QString type;
    qint64 displayOrder = 0;

    static constexpr auto kRecordName = "LocalCategory";
    // Member pointers in column order; the table definition names them.
    static constexpr auto fields() {
        return std::make_tuple(&LocalCategory::id, &LocalCategory::sourceId, &LocalCategory::name,
                               &LocalCategory::type, &LocalCategory::displayOrder);
    }

    // Reads a result row by column name, each optionally prefixed by
    // `prefix` and a dot; throws DbError when a NOT NULL column holds NULL.
    static LocalCategory fromRow(const SqlRow& row, const QString& prefix = {});
    // SQL form: every non-null field, so a row handed to a write writes those.
    SqlAssignments toColumns() const;
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const LocalCategory&) const = default;
};

size_t qHash(const LocalCategory& row, size_t seed = 0);

}  // namespace tavix
