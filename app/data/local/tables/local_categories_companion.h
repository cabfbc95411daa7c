#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/field_value.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// The write form of LocalCategory: each field absent (not written: the default or the
// stored value stays) or present, possibly with null for a nullable column.
struct LocalCategoriesCompanion {
    FieldValue<QString> id;
    FieldValue<QString> sourceId;
    FieldValue<QString> name;
    FieldValue<QString> type;
    FieldValue<qint64> displayOrder;

    // A companion for a new row: the required columns present, every other
    // field absent until set.
    static LocalCategoriesCompanion insert(const QString& id, const QString& sourceId, const QString& name,
                                           const QString& type);

    static constexpr auto kRecordName = "LocalCategoriesCompanion";
    // Column members in column order.
    static constexpr auto fields() {
        return std::make_tuple(&LocalCategoriesCompanion::id, &LocalCategoriesCompanion::sourceId,
                               &LocalCategoriesCompanion::name, &LocalCategoriesCompanion::type,
                               &LocalCategoriesCompanion::displayOrder);
    }

    // SQL form: the present fields only.
    SqlAssignments toColumns() const;
    QString toString() const;

    bool operator==(const LocalCategoriesCompanion&) const = default;
};

}  // namespace tavix
