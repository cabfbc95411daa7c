#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/field_value.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// The write form of LocalDetailCacheEntry: each field absent (not written: the default or the
// stored value stays) or present, possibly with null for a nullable column.
struct LocalDetailCacheCompanion {
    FieldValue<qint64> tmdbId;
    FieldValue<QString> type;
    FieldValue<QString> payloadJson;
    FieldValue<QDateTime> fetchedAt;

    // A companion for a new row: the required columns present, every other
    // field absent until set.
    static LocalDetailCacheCompanion insert(qint64 tmdbId, const QString& type, const QString& payloadJson,
                                            const QDateTime& fetchedAt);

    static constexpr auto kRecordName = "LocalDetailCacheCompanion";
    // Column members in column order.
    static constexpr auto fields() {
        return std::make_tuple(&LocalDetailCacheCompanion::tmdbId, &LocalDetailCacheCompanion::type,
                               &LocalDetailCacheCompanion::payloadJson,
                               &LocalDetailCacheCompanion::fetchedAt);
    }

    // SQL form: the present fields only.
    SqlAssignments toColumns() const;
    QString toString() const;

    bool operator==(const LocalDetailCacheCompanion&) const = default;
};

}  // namespace tavix
