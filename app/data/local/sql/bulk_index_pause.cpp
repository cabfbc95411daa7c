/*
 * Drops a table's plain indexes ahead of a large insert and recreates them from their saved SQL.
 * The caller must call restore itself, as nothing does so on destruction.
 */
#include "data/local/sql/bulk_index_pause.h"

#include "data/local/sql/sqlite_connection.h"

namespace tavix {

BulkIndexPause::BulkIndexPause(SqliteConnection& connection, const QString& table, qint64 incomingRows)
    : m_connection(connection) {
    if (incomingRows < kMinimumRows)
        return;
    const qint64 stored = connection.select(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table))
                              .front()
                              .at(0)
                              .toLongLong();
    // Equivalent to incomingRows < stored: 30000 rows onto 40000 stop here (60000 < 70000), while
    // 30000 onto 30000 go on.
    if (incomingRows * 2 < stored + incomingRows)
        return;
    // Indexes SQLite makes for key constraints have NULL sql and cannot be dropped.
    for (const SqlRow& row : connection.select(
             QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND "
                            "sql IS NOT NULL AND sql NOT LIKE 'CREATE UNIQUE%' ORDER BY name"),
             {table})) {
        m_dropped.emplace_back(row.at(0).toString(), row.at(1).toString());
    }
    for (const auto& [name, sql] : m_dropped)
        connection.execute(QStringLiteral("DROP INDEX \"%1\"").arg(name));
}

void BulkIndexPause::restore() {
    for (const auto& [name, sql] : m_dropped)
        m_connection.execute(sql);
    m_dropped.clear();
}

}  // namespace tavix
