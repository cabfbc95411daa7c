/*
 * Turns SQL calls into jobs for the database's threads and awaits their results. Writes run on the
 * writer under this executor's owner number, and their tables are reported only after the await,
 * which throws when the job failed, so a failed write is not reported.
 */
#include "data/local/sql/db_executor.h"

#include "data/local/sql/db_error.h"

namespace tavix {

DbExecutor::DbExecutor(std::shared_ptr<DatabaseConnection> connection, quint64 owner, UpdateSink onUpdated)
    : m_connection(std::move(connection)), m_owner(owner), m_onUpdated(std::move(onUpdated)) {}

void DbExecutor::reportUpdates(const QStringList& tables) const {
    if (!tables.isEmpty() && m_onUpdated)
        m_onUpdated(tables);
}

QCoro::Task<SqlRows> DbExecutor::select(QString sql, SqlArgs args) const {
    auto work = [sql = std::move(sql), args = std::move(args)](SqliteConnection& connection) {
        return connection.select(sql, args);
    };
    // Owner 0 means no transaction, so a reader can answer. Any other owner reads on the writer,
    // where the query sees the transaction's own uncommitted writes and is not held back behind
    // it.
    QFuture<SqlRows> rows = m_owner == 0 ? m_connection->read<SqlRows>(std::move(work))
                                         : m_connection->write<SqlRows>(std::move(work), m_owner);
    co_return co_await rows;
}

QCoro::Task<SqlRows> DbExecutor::select(QString sql, SqlArgs args, std::optional<CancelToken> cancel) const {
    auto rows =
        runOnReader<SqlRows>([sql = std::move(sql), args = std::move(args)](
                                 SqliteConnection& connection) { return connection.select(sql, args); },
                             std::move(cancel));
    co_return co_await rows;
}

QCoro::Task<qint64> DbExecutor::execute(QString sql, SqlArgs args, QStringList updates) const {
    QFuture<qint64> done = m_connection->write<qint64>(
        [sql = std::move(sql), args = std::move(args)](SqliteConnection& connection) {
            return connection.execute(sql, args);
        },
        m_owner);
    const qint64 changed = co_await done;
    reportUpdates(updates);
    co_return changed;
}

QCoro::Task<qint64> DbExecutor::insertRow(SqlStatement statement, QString table) const {
    QFuture<qint64> done = m_connection->write<qint64>(
        [statement = std::move(statement)](SqliteConnection& connection) -> qint64 {
            // An insert that changes nothing, such as one ignored on a conflict, leaves SQLite's
            // last row id at an earlier insert, so 0 is returned instead. Both calls share one
            // job, so no other job's insert can come between them.
            return connection.execute(statement.sql, statement.args) > 0 ? connection.lastInsertRowId() : 0;
        },
        m_owner);
    const qint64 rowId = co_await done;
    reportUpdates({table});
    co_return rowId;
}

QCoro::Task<void> DbExecutor::batch(SqlBatch batch) const {
    // An empty batch queues no job and reports no tables.
    if (batch.isEmpty())
        co_return;
    // A savepoint works both alone and inside an open transaction.
    QFuture<void> done = m_connection->write<void>(
        [statements = batch.statements()](SqliteConnection& connection) {
            connection.inSavepoint(QStringLiteral("tavix_batch"), [&] {
                for (const SqlStatement& statement : statements)
                    connection.execute(statement.sql, statement.args);
            });
        },
        m_owner);
    co_await done;
    reportUpdates(batch.updatedTables());
}

}  // namespace tavix
