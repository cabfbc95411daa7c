#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/field_value.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// The write form of LocalAccount: each field absent (not written: the default or the
// stored value stays) or present, possibly with null for a nullable column.
struct LocalAccountStateCompanion {
    FieldValue<qint64> id;
    FieldValue<std::optional<QString>> userId;
    FieldValue<std::optional<QString>> accountEmail;
    FieldValue<std::optional<QDateTime>> firstLoginAt;
    FieldValue<std::optional<QDateTime>> lastLoginAt;
    FieldValue<std::optional<QDateTime>> lastVacuumAt;

    static constexpr auto kRecordName = "LocalAccountStateCompanion";
    // Column members in column order.
    static constexpr auto fields() {
        return std::make_tuple(
            &LocalAccountStateCompanion::id, &LocalAccountStateCompanion::userId,
            &LocalAccountStateCompanion::accountEmail, &LocalAccountStateCompanion::firstLoginAt,
            &LocalAccountStateCompanion::lastLoginAt, &LocalAccountStateCompanion::lastVacuumAt);
    }

    // SQL form: the present fields only.
    SqlAssignments toColumns() const;
    QString toString() const;

    bool operator==(const LocalAccountStateCompanion&) const = default;
};

}  // namespace tavix
