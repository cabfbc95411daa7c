/*
 * Records per source how its last sync went: time, duration and item count on success, time and
 * message on failure, plus whether it supports HLS. Each source has one row, and every write is an
 * upsert that names just the columns it means to change, so the outcomes of different calls build
 * up side by side. Databases lacking the supports_hls column are handled by recognising the error
 * text: sync results are then written again with plain SQL, while the flag itself is dropped.
 */
#include "data/local/repositories/local_source_sync_state_repository.h"

#include "data/local/sql/db_error.h"

namespace tavix {

namespace {
// Writes through the typed table; a file without the supports_hls column
// refuses that, and then the same write runs as SQL that leaves it out.
QCoro::Task<void> upsertOrWithoutHls(AppDatabase& database, LocalSourceSyncStatesCompanion insert,
                                     LocalSourceSyncStatesCompanion update, QString fallbackSql,
                                     SqlArgs fallbackArgs, const DbExecutor* executor = nullptr) {
    // Both attempts use this one executor, so a retry stays inside the caller's transaction when
    // one was passed.
    const DbExecutor& db = executor ? *executor : database;
    // C++ does not allow co_await inside a catch handler, so the handler just sets this flag and
    // the second write runs after it.
    bool fallback = false;
    try {
        auto task = db.upsert(database.localSourceSyncStates(), insert, update);
        co_await task;
    } catch (const DbError& error) {
        // Any other database error goes to the caller without a second attempt.
        if (!LocalSourceSyncStateRepository::isMissingSupportsHls(QString::fromUtf8(error.what())))
            throw;
        fallback = true;
    }
    if (fallback) {
        auto task = db.execute(fallbackSql, fallbackArgs, {database.localSourceSyncStates().name()});
        co_await task;
    }
}
}  // namespace

LocalSourceSyncStateRepository::LocalSourceSyncStateRepository(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

// Needs the column name and one of the two phrases, compared in lower case. "table
// local_source_sync_states has no column named supports_hls" matches; a "no column" error about a
// different column does not, so it is still reported. The check rests on the wording of the error,
// so a change to how DbError builds its text can break the fallback.
bool LocalSourceSyncStateRepository::isMissingSupportsHls(const QString& errorText) {
    const QString text = errorText.toLower();
    return text.contains(QLatin1String("supports_hls")) &&
           (text.contains(QLatin1String("no column")) || text.contains(QLatin1String("logic error")));
}

QCoro::Task<void> LocalSourceSyncStateRepository::markSynced(QString sourceId,
                                                             std::chrono::nanoseconds duration,
                                                             qint64 itemsCount,
                                                             const DbExecutor* executor) const {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock->nowSeconds());
    // The cast cuts towards zero: 1,999,999 ns is stored as 1 ms, and anything shorter than 1 ms
    // as 0.
    const qint64 durationMs = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    LocalSourceSyncStatesCompanion row;
    row.sourceId = sourceId;
    row.lastSyncAt = std::optional<QDateTime>(now);
    // An empty optional assigned here is a present field holding NULL, unlike a field left
    // unassigned. That is how a success wipes the error of an earlier failure; without these two
    // lines the old message would stay beside the new sync time.
    row.lastSyncErrorAt = std::optional<QDateTime>();
    row.lastSyncErrorMsg = std::optional<QString>();
    row.lastSyncDurationMs = std::optional<qint64>(durationMs);
    row.lastSyncItemsCount = std::optional<qint64>(itemsCount);
    // The SQL must set the same columns as the companion, and its arguments must follow the order
    // of the placeholders; the two null QVariants clear the error columns. A field added to the
    // row above has to be added here as well, or the two paths store different results.
    auto task = upsertOrWithoutHls(
        *m_database, row, row,
        QStringLiteral(
            "INSERT INTO local_source_sync_states (source_id, last_sync_at, last_sync_error_at, "
            "last_sync_error_msg, last_sync_duration_ms, last_sync_items_count) VALUES (?, ?, ?, ?, ?, "
            "?) ON CONFLICT(source_id) DO UPDATE SET last_sync_at = excluded.last_sync_at, "
            "last_sync_error_at = excluded.last_sync_error_at, last_sync_error_msg = "
            "excluded.last_sync_error_msg, last_sync_duration_ms = excluded.last_sync_duration_ms, "
            "last_sync_items_count = excluded.last_sync_items_count"),
        {sourceId, now.toSecsSinceEpoch(), QVariant(), QVariant(), durationMs, itemsCount}, executor);
    co_await task;
}

QCoro::Task<void> LocalSourceSyncStateRepository::markError(QString sourceId, QString message) const {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(m_clock->nowSeconds());
    LocalSourceSyncStatesCompanion insert;
    insert.sourceId = sourceId;
    insert.lastSyncErrorAt = std::optional<QDateTime>(now);
    insert.lastSyncErrorMsg = std::optional<QString>(message);
    // The update leaves the last sync time, duration and item count alone, so after a failure the
    // row still tells when the source last synced and how much it got.
    LocalSourceSyncStatesCompanion update;
    update.lastSyncErrorAt = insert.lastSyncErrorAt;
    update.lastSyncErrorMsg = insert.lastSyncErrorMsg;
    auto task = upsertOrWithoutHls(
        *m_database, insert, update,
        QStringLiteral("INSERT INTO local_source_sync_states (source_id, last_sync_error_at, "
                       "last_sync_error_msg) VALUES (?, ?, ?) ON CONFLICT(source_id) DO UPDATE SET "
                       "last_sync_error_at = excluded.last_sync_error_at, last_sync_error_msg = "
                       "excluded.last_sync_error_msg"),
        {sourceId, now.toSecsSinceEpoch(), message});
    co_await task;
}

QCoro::Task<void> LocalSourceSyncStateRepository::updateSupportsHls(QString sourceId,
                                                                    std::optional<bool> supportsHls) const {
    // An unknown answer returns before any write, so a flag stored earlier is kept rather than
    // reset.
    if (!supportsHls)
        co_return;
    LocalSourceSyncStatesCompanion insert;
    insert.sourceId = sourceId;
    insert.supportsHls = supportsHls;
    // Only the flag is updated on an existing row; the sync results in it are not touched.
    LocalSourceSyncStatesCompanion update;
    update.supportsHls = supportsHls;
    try {
        auto task = m_database->upsert(m_database->localSourceSyncStates(), insert, update);
        co_await task;
    } catch (const DbError& error) {
        // An older database cannot hold the flag; the probe simply learned nothing.
        if (!isMissingSupportsHls(QString::fromUtf8(error.what())))
            throw;
    }
}

QCoro::Task<std::optional<LocalSourceSyncState>> LocalSourceSyncStateRepository::byId(
    QString sourceId) const {
    auto task = m_database->selectSingle(m_database->localSourceSyncStates(),
                                         QStringLiteral("WHERE source_id = ? LIMIT 1"), {sourceId});
    co_return co_await task;
}

QCoro::Task<QHash<QString, LocalSourceSyncState>> LocalSourceSyncStateRepository::getAllAsMap() const {
    auto task = m_database->selectRows(m_database->localSourceSyncStates());
    const std::vector<LocalSourceSyncState> rows = co_await task;
    // Keyed by source id for direct lookup; QHash keeps no order, so callers must not expect the
    // rows in table order.
    QHash<QString, LocalSourceSyncState> map;
    for (const LocalSourceSyncState& row : rows)
        map.insert(row.sourceId, row);
    co_return map;
}

}  // namespace tavix
