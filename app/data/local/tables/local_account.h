#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/table_info.h"

namespace tavix {

class SqlRow;

// The single row of `local_account_state`: whose catalogue this is, and the last compaction.
// A plain immutable value: fields in column order, nullable exactly where the
// column is; times are local date-times built from whole Unix seconds.
struct LocalAccount {
    qint64 id = 0;
    std::optional<QString> userId;
    std::optional<QString> accountEmail;
    std::optional<QDateTime> firstLoginAt;
    std::optional<QDateTime> lastLoginAt;
    std::optional<QDateTime> lastVacuumAt;

    static constexpr auto kRecordName = "LocalAccount";
    // Member pointers in column order; the table definition names them.
    static constexpr auto fields() {
        return std::make_tuple(&LocalAccount::id, &LocalAccount::userId, &LocalAccount::accountEmail,
                               &LocalAccount::firstLoginAt, &LocalAccount::lastLoginAt,
                               &LocalAccount::lastVacuumAt);
    }

    // Reads a result row by column name, each optionally prefixed by
    // `prefix` and a dot; throws DbError when a NOT NULL column holds NULL.
    static LocalAccount fromRow(const SqlRow& row, const QString& prefix = {});
    // SQL form: every non-null field, so a row handed to a write writes those.
    SqlAssignments toColumns() const;
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const LocalAccount&) const = default;
};

size_t qHash(const LocalAccount& row, size_t seed = 0);

}  // namespace tavix
