#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <list>
#include <optional>

#include "data/local/sql/sql_binder.h"
#include "data/local/sql/sql_cursor.h"
#include "data/local/sql/sql_row.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavix {

// SQLite's text for a failure with result `code` on `db` (which may be null).
// The connection's own message is used only while it still describes that
// failure: a later call on the connection (binding the next value, say)
// resets it to "not an error", and the code's generic text is given instead.
QString sqliteErrorText(sqlite3* db, int code);

// One SQLite connection, used from one thread at a time (the database
// thread). Statements are prepared once and kept in a small LRU cache; every
// value is bound, never spliced into the text. Failures throw DbError.
class SqliteConnection {
public:
    static constexpr int kStatementCacheSize = 96;
    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 8000;

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (read-write, creating the file when absent) or opens read-only.
    void open(const QString& path, bool readOnly = false);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Frees the pages this connection caches that no statement is using.
    void releaseCachedPages();

    SqlRows select(const QString& sql, const SqlArgs& args = {});
    // Runs a statement that returns no rows; result: the rows it changed.
    qint64 execute(const QString& sql, const SqlArgs& args = {});
    // Hands each result row to `onRow` as it is stepped, without copying it
    // into values: for readers that visit a whole source's rows.
    void forEachRow(const QString& sql, const SqlArgs& args,
                    const std::function<void(const SqlCursor&)>& onRow);
    // Runs a statement whose parameters `bindValues` binds in order; every
    // parameter must be bound. Result: the rows it changed.
    qint64 executeBound(const QString& sql, const std::function<void(SqlBinder&)>& bindValues);
    // Runs `work` inside a savepoint: all of it or none, alone or inside an
    // open transaction (which it then joins). Names are our own constants.
    void inSavepoint(const QString& name, const std::function<void()>& work);
    qint64 lastInsertRowId() const;
    // Makes the statement now stepping end with SQLITE_INTERRUPT; safe from
    // any thread while the connection is open (it does nothing between
    // statements).
    void interrupt();
    // True while a transaction is open on this connection.
    bool inTransaction() const;
    // On a read-only connection: a number that changes whenever another
    // connection commits or this one is opened again, read inside the
    // current read transaction (starting it when none is open), so within a
    // savepoint it names the state the savepoint's reads see. Empty on a
    // connection that can write: its own commits would not change it.
    std::optional<quint64> readOnlyDataVersion();

    // Called with the text of every statement this connection runs, before
    // it runs (statements inside triggers are not reported). For tests and
    // diagnostics that count or inspect the work of an operation; runs on
    // the connection's thread. An empty observer removes it.
    using StatementObserver = std::function<void(const QString& sql)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }

private:
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* statement, const QString& sql, const SqlArgs& args);
    [[noreturn]] void fail(const QString& sql, int code) const;
    void clearCache();

    sqlite3* m_db = nullptr;
    quint64 m_openSerial = 0;
    QHash<QString, sqlite3_stmt*> m_cache;
    std::list<QString> m_recent;  // most recently used first
    StatementObserver m_observer;
};

}  // namespace tavix
