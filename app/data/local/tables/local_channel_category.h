#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/table_info.h"

namespace tavix {

class SqlRow;

// One row of `local_channel_categories`: a catalogue item lying in a category.
// A plain immutable value: fields in column order, nullable exactly where the
// column is; times are local date-times built from whole Unix seconds.
struct LocalChannelCategory {
    QString channelId;
    QString categoryId;

    static constexpr auto kRecordName = "LocalChannelCategory";
    // Member pointers in column order; the table definition names them.
    static constexpr auto fields() {
        return std::make_tuple(&LocalChannelCategory::channelId, &LocalChannelCategory::categoryId);
    }

    // Reads a result row by column name, each optionally prefixed by
    // `prefix` and a dot; throws DbError when a NOT NULL column holds NULL.
    static LocalChannelCategory fromRow(const SqlRow& row, const QString& prefix = {});
    // SQL form: every non-null field, so a row handed to a write writes those.
    SqlAssignments toColumns() const;
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const LocalChannelCategory&) const = default;
};

size_t qHash(const LocalChannelCategory& row, size_t seed = 0);

}  // namespace tavix
