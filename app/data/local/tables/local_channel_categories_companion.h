#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/field_value.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// The write form of LocalChannelCategory: each field absent (not written: the default or the
// stored value stays) or present, possibly with null for a nullable column.
struct LocalChannelCategoriesCompanion {
    FieldValue<QString> channelId;
    FieldValue<QString> categoryId;

    // A companion for a new row: the required columns present, every other
    // field absent until set.
    static LocalChannelCategoriesCompanion insert(const QString& channelId, const QString& categoryId);
    // The same link pointed at another catalogue item.
    LocalChannelCategoriesCompanion copyWith(FieldValue<QString> newChannelId) const;

    static constexpr auto kRecordName = "LocalChannelCategoriesCompanion";
    // Column members in column order.
    static constexpr auto fields() {
        return std::make_tuple(&LocalChannelCategoriesCompanion::channelId,
                               &LocalChannelCategoriesCompanion::categoryId);
    }

    // SQL form: the present fields only.
    SqlAssignments toColumns() const;
    QString toString() const;

    bool operator==(const LocalChannelCategoriesCompanion&) const = default;
};

}  // namespace tavix
