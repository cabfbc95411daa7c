#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "data/local/sql/database_connection.h"
#include "data/local/sql/db_table.h"
#include "data/local/sql/sql_batch.h"
#include "data/local/sql/sql_statements.h"

namespace tavix {

// The statements of the typed layer, awaited by coroutines on the caller's
// thread. The database itself is one executor; a transaction body receives
// another, whose statements run inside that transaction while statements from
// outside it wait.
//
// Plain reads of the database go to the read-only connection; everything
// else, and every read inside a transaction, goes to the writer. Writes tell
// which tables they changed, so reactive queries can follow.
class DbExecutor {
public:
    using UpdateSink = std::function<void(const QStringList& tables)>;

    DbExecutor(std::shared_ptr<DatabaseConnection> connection, quint64 owner, UpdateSink onUpdated);
    virtual ~DbExecutor() = default;
    DbExecutor(const DbExecutor&) = delete;
    DbExecutor& operator=(const DbExecutor&) = delete;

    // Hand-written SQL (our own text, values bound).
    QCoro::Task<SqlRows> select(QString sql, SqlArgs args = {}) const;
    // A plain read that stops when `cancel` is cancelled (it then throws
    // CancelledError), so that work nobody waits for leaves the reader to
    // the next statement. Inside a transaction it runs to its end.
    QCoro::Task<SqlRows> select(QString sql, SqlArgs args, std::optional<CancelToken> cancel) const;
    // Result: the rows changed. `updates` names the tables it changes.
    QCoro::Task<qint64> execute(QString sql, SqlArgs args = {}, QStringList updates = {}) const;
    // Runs statements in one step; all or nothing.
    QCoro::Task<void> batch(SqlBatch batch) const;

    // Synchronous work on the writer connection, on the database thread.
    template <typename T>
    QCoro::Task<T> runOnWriter(std::function<T(SqliteConnection&)> work, QStringList updates = {}) const {
        if constexpr (std::is_void_v<T>) {
            QFuture<void> done = m_connection->write<void>(std::move(work), m_owner);
            co_await done;
            reportUpdates(updates);
        } else {
            QFuture<T> done = m_connection->write<T>(std::move(work), m_owner);
            T result = co_await done;
            reportUpdates(updates);
            co_return result;
        }
    }

    // Synchronous reads where `select` reads: on the read-only connection,
    // or inside the transaction of this executor. For several statements that
    // must see one state of the data (wrap them in a savepoint).
    template <typename T>
    QCoro::Task<T> runOnReader(std::function<T(SqliteConnection&)> work) const {
        QFuture<T> done = m_owner == 0 ? m_connection->read<T>(std::move(work))
                                       : m_connection->write<T>(std::move(work), m_owner);
        co_return co_await done;
    }
    // The same, stopping as `select` does when `cancel` is cancelled.
    template <typename T>
    QCoro::Task<T> runOnReader(std::function<T(SqliteConnection&)> work,
                               std::optional<CancelToken> cancel) const {
        if (!cancel || m_owner != 0) {
            auto running = runOnReader<T>(std::move(work));
            co_return co_await running;
        }
        QFuture<T> done = m_connection->read<T>(std::move(work), std::move(*cancel));
        co_return co_await done;
    }

    // Inserts a companion (or a whole row); result: the new row id, or 0 when
    // nothing was inserted (an ignored duplicate). Refused before any SQL
    // runs when a required field is missing or a NOT NULL field is null.
    template <typename Table, typename Value>
    QCoro::Task<qint64> insert(const Table& table, Value value, InsertMode mode = InsertMode::Insert) const {
        // Calls are kept out of co_await expressions: GCC 12 destroys
        // temporaries of such expressions twice.
        auto task =
            insertRow(insertStatement(table.info(), detail::insertValues(table, value), mode), table.name());
        co_return co_await task;
    }
    // Inserts `insert`, or on a conflict of `target` (default: the primary
    // key) updates the present fields of `update`.
    template <typename Table>
    QCoro::Task<qint64> upsert(const Table& table, typename Table::Companion insert,
                               typename Table::Companion update, QStringList target = {}) const {
        const SqlStatement statement = upsertStatement(table.info(), detail::insertValues(table, insert),
                                                       detail::updateValues(table, update), target);
        auto task = execute(statement.sql, statement.args, {table.name()});
        co_return co_await task;
    }
    // Writes the present fields into the rows matching `where`; result: the
    // rows changed. A companion with no present field changes nothing.
    template <typename Table>
    QCoro::Task<qint64> update(const Table& table, typename Table::Companion values, QString where,
                               SqlArgs whereArgs = {}) const {
        const SqlAssignments assignments = detail::updateValues(table, values);
        if (assignments.empty())
            co_return 0;
        const SqlStatement statement = updateStatement(table.info(), assignments, where, whereArgs);
        auto task = execute(statement.sql, statement.args, {table.name()});
        co_return co_await task;
    }
    template <typename Table>
    QCoro::Task<qint64> deleteWhere(const Table& table, QString where = {}, SqlArgs whereArgs = {}) const {
        const SqlStatement statement = deleteStatement(table.info(), where, whereArgs);
        auto task = execute(statement.sql, statement.args, {table.name()});
        co_return co_await task;
    }
    // SELECT * FROM the table with `clause` (WHERE / ORDER BY / LIMIT text).
    template <typename Table>
    QCoro::Task<std::vector<typename Table::Row>> selectRows(const Table& table, QString clause = {},
                                                             SqlArgs args = {}) const {
        const SqlStatement statement = selectStatement(table.info(), clause, args);
        auto task = select(statement.sql, statement.args);
        const SqlRows rows = co_await task;
        std::vector<typename Table::Row> records;
        records.reserve(rows.size());
        for (const SqlRow& row : rows)
            records.push_back(Table::Row::fromRow(row));
        co_return records;
    }
    template <typename Table>
    QCoro::Task<std::optional<typename Table::Row>> selectSingle(const Table& table, QString clause = {},
                                                                 SqlArgs args = {}) const {
        auto task = selectRows(table, clause, args);
        auto rows = co_await task;
        if (rows.empty())
            co_return std::nullopt;
        co_return std::move(rows.front());
    }

protected:
    const std::shared_ptr<DatabaseConnection>& connection() const { return m_connection; }
    quint64 owner() const { return m_owner; }
    void reportUpdates(const QStringList& tables) const;

private:
    QCoro::Task<qint64> insertRow(SqlStatement statement, QString table) const;

    std::shared_ptr<DatabaseConnection> m_connection;
    quint64 m_owner;
    UpdateSink m_onUpdated;
};

}  // namespace tavix
