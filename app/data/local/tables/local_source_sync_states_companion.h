#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/field_value.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// The write form of LocalSourceSyncState: each field absent (not written: the default or the
// stored value stays) or present, possibly with null for a nullable column.
struct LocalSourceSyncStatesCompanion {
    FieldValue<QString> sourceId;
    FieldValue<std::optional<QDateTime>> lastSyncAt;
    FieldValue<std::optional<QDateTime>> lastSyncErrorAt;
    FieldValue<std::optional<QString>> lastSyncErrorMsg;
    FieldValue<std::optional<qint64>> lastSyncDurationMs;
    FieldValue<std::optional<qint64>> lastSyncItemsCount;
    FieldValue<std::optional<bool>> supportsHls;

    // A companion for a new row: the required columns present, every other
    // field absent until set.
    static LocalSourceSyncStatesCompanion insert(const QString& sourceId);

    static constexpr auto kRecordName = "LocalSourceSyncStatesCompanion";
    // Column members in column order.
    static constexpr auto fields() {
        return std::make_tuple(&LocalSourceSyncStatesCompanion::sourceId,
                               &LocalSourceSyncStatesCompanion::lastSyncAt,
                               &LocalSourceSyncStatesCompanion::lastSyncErrorAt,
                               &LocalSourceSyncStatesCompanion::lastSyncErrorMsg,
                               &LocalSourceSyncStatesCompanion::lastSyncDurationMs,
                               &LocalSourceSyncStatesCompanion::lastSyncItemsCount,
                               &LocalSourceSyncStatesCompanion::supportsHls);
    }

    // SQL form: the present fields only.
    SqlAssignments toColumns() const;
    QString toString() const;

    bool operator==(const LocalSourceSyncStatesCompanion&) const = default;
};

}  // namespace tavix
