#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

#include "data/local/sql/table_info.h"

namespace tavix {

class SqlRow;

// One row of `local_source_sync_states`: what this device knows of a source's last sync.
// A plain immutable value: fields in column order, nullable exactly where the
// column is; times are local date-times built from whole Unix seconds.
struct LocalSourceSyncState {
    QString sourceId;
    std::optional<QDateTime> lastSyncAt;
    std::optional<QDateTime> lastSyncErrorAt;
    std::optional<QString> lastSyncErrorMsg;
    std::optional<qint64> lastSyncDurationMs;
    std::optional<qint64> lastSyncItemsCount;
    std::optional<bool> supportsHls;

    static constexpr auto kRecordName = "LocalSourceSyncState";
    // Member pointers in column order; the table definition names them.
    static constexpr auto fields() {
        return std::make_tuple(&LocalSourceSyncState::sourceId, &LocalSourceSyncState::lastSyncAt,
                               &LocalSourceSyncState::lastSyncErrorAt,
                               &LocalSourceSyncState::lastSyncErrorMsg,
                               &LocalSourceSyncState::lastSyncDurationMs,
                               &LocalSourceSyncState::lastSyncItemsCount, &LocalSourceSyncState::supportsHls);
    }

    // Reads a result row by column name, each optionally prefixed by
    // `prefix` and a dot; throws DbError when a NOT NULL column holds NULL.
    static LocalSourceSyncState fromRow(const SqlRow& row, const QString& prefix = {});
    // SQL form: every non-null field, so a row handed to a write writes those.
    SqlAssignments toColumns() const;
    QJsonObject toJson() const;
    QString toString() const;

    bool operator==(const LocalSourceSyncState&) const = default;
};

size_t qHash(const LocalSourceSyncState& row, size_t seed = 0);

}  // namespace tavix
