#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/table_info.h"

namespace tavix {

class SqlRow;

// One row of `local_detail_cache`: the last detail object of a title.
// A plain immutable value: fields in column order, nullable exactly where the
// column is; times are local date-times built from whole Unix seconds.
struct LocalDetailCacheEntry {
    qint64 tmdbId = 0;
    QString type;
    QString payloadJson;
    QDateTime fetchedAt;

    static constexpr auto kRecordName = "LocalDetailCacheEntry";
    // Member pointers in column order; the table definition names them.
    static constexpr auto fields() {
        return std::make_tuple(&LocalDetailCacheEntry::tmdbId, &LocalDetailCacheEntry::type,
                               &LocalDetailCacheEntry::payloadJson, &LocalDetailCacheEntry::fetchedAt);
    }

    // Reads a result row by column name, each optionally prefixed by
    // `prefix` and a dot; throws DbError when a NOT NULL column holds NULL.
    static LocalDetailCacheEntry fromRow(const SqlRow& row, const QString& prefix = {});
    // SQL form: every non-null field, so a row handed to a write writes those.
    SqlAssignments toColumns() const;
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const LocalDetailCacheEntry&) const = default;
};

size_t qHash(const LocalDetailCacheEntry& row, size_t seed = 0);

}  // namespace tavix
