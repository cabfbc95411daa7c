/*
 * Runs SQL on one SQLite handle and turns failures into DbError. A call takes a compiled statement
 * from prepare(), puts a StatementGuard in charge of resetting it, binds the values and steps it.
 * Statements belong to m_cache and are only borrowed by the running call; m_recent holds the same
 * keys in order of use, so the two must change together. open() has to come before any statement,
 * and close() finalizes the cached statements before it gives up the handle.
 */
#include "data/local/sql/sqlite_connection.h"

#include <sqlite3.h>
#include <QDateTime>
#include <algorithm>
#include <atomic>

#include "data/local/sql/db_error.h"

namespace tavix {

namespace {
constexpr int kSqlShown = 160;

QString shortSql(const QString& sql) {
    return sql.size() > kSqlShown ? sql.left(kSqlShown) + QStringLiteral("…") : sql;
}

// Resets a statement on every way out, so a cached statement never keeps a
// read transaction open or old bindings.
class StatementGuard {
public:
    explicit StatementGuard(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementGuard() {
        sqlite3_reset(m_statement);
        // sqlite3_reset leaves bindings in place, so they need this separate call; it also frees
        // the copies made for texts and blobs.
        sqlite3_clear_bindings(m_statement);
    }
    StatementGuard(const StatementGuard&) = delete;
    StatementGuard& operator=(const StatementGuard&) = delete;

private:
    sqlite3_stmt* m_statement;
};

QVariant columnValue(sqlite3_stmt* statement, int index) {
    // The type is read before any value call, because SQLite's converting column functions can
    // make a later type query unreliable.
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, index);
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            return QString::fromUtf8(text, sqlite3_column_bytes(statement, index));
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
            return QByteArray(data, sqlite3_column_bytes(statement, index));
        }
        default:
            return {};
    }
}
}  // namespace

QString sqliteErrorText(sqlite3* db, int code) {
    // Only the low byte is compared, since it holds the primary code: an extended 2067 (unique
    // constraint) and a plain 19 (constraint) both reduce to 19 and count as the same failure.
    if (db && (sqlite3_extended_errcode(db) & 0xff) == (code & 0xff))
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(code));
}

SqliteConnection::~SqliteConnection() {
    close();
}

void SqliteConnection::open(const QString& path, bool readOnly) {
    // Reopening drops the old handle and its statements first. m_db is set only after a successful
    // open, so a failed one leaves the connection closed.
    close();
    // SQLITE_OPEN_NOMUTEX turns off SQLite's own lock on the connection, which is why callers must
    // keep to one thread at a time.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                      SQLITE_OPEN_NOMUTEX;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? sqliteErrorText(db, rc) : QStringLiteral("out of memory");
        // SQLite usually hands back a handle even when opening fails, and it must still be closed.
        // The message is read before that, while the handle exists.
        sqlite3_close_v2(db);
        throw DbError(QStringLiteral("Cannot open the catalogue database: %1").arg(message), rc);
    }
    // From here on, failures carry the detailed code, such as 2067 for a unique constraint instead
    // of 19, and DbError passes it on.
    sqlite3_extended_result_codes(db, 1);
    // Set before the first statement: opening reads the schema, and another
    // connection (a writer finishing, a second container on the same file)
    // may hold its lock for a moment. Without it that moment fails the open.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    m_db = db;
    // The counter is shared by all connections in the process and is atomic because they may open
    // on different threads. The first open gets serial 1.
    static std::atomic<quint64> opened{0};
    m_openSerial = ++opened;
}

void SqliteConnection::releaseCachedPages() {
    if (m_db)
        sqlite3_db_release_memory(m_db);
}

void SqliteConnection::close() {
    if (!m_db)
        return;
    // Statements go first: sqlite3_close_v2 keeps a handle alive internally for as long as
    // unfinalized statements refer to it.
    clearCache();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteConnection::clearCache() {
    for (sqlite3_stmt* statement : std::as_const(m_cache))
        sqlite3_finalize(statement);
    m_cache.clear();
    m_recent.clear();
}

void SqliteConnection::fail(const QString& sql, int code) const {
    const QString message = sqliteErrorText(m_db, code);
    throw DbError(QStringLiteral("%1 (code %2) in: %3").arg(message).arg(code).arg(shortSql(sql)), code);
}

sqlite3_stmt* SqliteConnection::prepare(const QString& sql) {
    if (!m_db)
        throw DbError(QStringLiteral("The catalogue database is not open"));
    // Called ahead of the cache lookup, so repeated runs of a cached statement are reported too,
    // as is a text that then fails to compile.
    if (m_observer)
        m_observer(sql);
    if (auto found = m_cache.constFind(sql); found != m_cache.constEnd()) {
        auto position = std::find(m_recent.begin(), m_recent.end(), sql);
        // splice moves the list node to the front without copying the text. The entry is now the
        // last candidate for eviction.
        if (position != m_recent.begin())
            m_recent.splice(m_recent.begin(), m_recent, position);
        return found.value();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept for long, which suits
    // one that goes into the cache.
    const int rc = sqlite3_prepare_v3(m_db, text.constData(), static_cast<int>(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (rc != SQLITE_OK)
        fail(sql, rc);
    // Blank text or a lone comment compiles with SQLITE_OK but gives no statement.
    if (!statement)
        throw DbError(QStringLiteral("Empty statement: %1").arg(shortSql(sql)));
    // One statement per call: a second one in the text would silently not run.
    const QByteArray rest = QByteArray(tail).trimmed();
    // The tail begins after the first statement's semicolon: "SELECT 1;" leaves nothing, "SELECT
    // 1; SELECT 2" leaves the second. A trailing comment counts as more text and is refused too.
    // The statement is not in the cache yet, so it has to be finalized here.
    if (!rest.isEmpty() && rest != ";") {
        sqlite3_finalize(statement);
        throw DbError(QStringLiteral("More than one statement in: %1").arg(shortSql(sql)));
    }
    // The least recently used entry leaves before the new one goes in, so the cache never holds
    // more than 96 statements.
    if (m_cache.size() >= kStatementCacheSize) {
        sqlite3_finalize(m_cache.take(m_recent.back()));
        m_recent.pop_back();
    }
    m_cache.insert(sql, statement);
    m_recent.push_front(sql);
    return statement;
}

void SqliteConnection::bind(sqlite3_stmt* statement, const QString& sql, const SqlArgs& args) {
    // SQLite treats an unbound parameter as NULL without complaint, so a wrong number of values
    // has to be caught here.
    if (sqlite3_bind_parameter_count(statement) != args.size())
        throw DbError(QStringLiteral("Statement takes %1 values, %2 given: %3")
                          .arg(sqlite3_bind_parameter_count(statement))
                          .arg(args.size())
                          .arg(shortSql(sql)));
    for (int i = 0; i < args.size(); ++i) {
        const QVariant& value = args[i];
        // SQLite numbers parameters from 1, while args counts from 0.
        const int index = i + 1;
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            switch (value.typeId()) {
                case QMetaType::Bool:
                    rc = sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Long:
                case QMetaType::LongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::ULongLong:
                case QMetaType::ULong:
                    // SQLite has a single signed 64-bit integer type, so all integer widths take
                    // this route.
                    rc = sqlite3_bind_int64(statement, index, value.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(statement, index, value.toDouble());
                    break;
                case QMetaType::QDateTime:
                    // Instants are stored as whole Unix seconds everywhere.
                    rc = sqlite3_bind_int64(statement, index, value.toDateTime().toSecsSinceEpoch());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray bytes = value.toByteArray();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes, since this local array is gone
                    // before the statement is stepped.
                    rc = sqlite3_bind_blob64(statement, index, bytes.constData(),
                                             static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
                    break;
                }
                // Strings and any type without a case above are bound as their toString() text, so
                // a new type that should be stored as a number needs its own case.
                default: {
                    const QByteArray text = value.toString().toUtf8();
                    rc = sqlite3_bind_text64(statement, index, text.constData(),
                                             static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                             SQLITE_UTF8);
                    break;
                }
            }
        }
        if (rc != SQLITE_OK)
            fail(sql, rc);
    }
}

SqlRows SqliteConnection::select(const QString& sql, const SqlArgs& args) {
    sqlite3_stmt* statement = prepare(sql);
    // The guard exists before bind(), so a failure halfway through the arguments still clears the
    // ones already bound.
    StatementGuard guard(statement);
    bind(statement, sql, args);
    SqlRows rows;
    std::shared_ptr<const SqlColumns> columns;
    const int count = sqlite3_column_count(statement);
    while (true) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(sql, rc);
        // The names are read once, at the first row, and the later rows share the same object. A
        // result without rows never builds it.
        if (!columns) {
            QStringList names;
            names.reserve(count);
            for (int i = 0; i < count; ++i)
                names.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
            columns = std::make_shared<const SqlColumns>(std::move(names));
        }
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values.append(columnValue(statement, i));
        rows.emplace_back(columns, std::move(values));
    }
    return rows;
}

void SqliteConnection::interrupt() {
    if (m_db)
        sqlite3_interrupt(m_db);
}

qint64 SqliteConnection::execute(const QString& sql, const SqlArgs& args) {
    sqlite3_stmt* statement = prepare(sql);
    StatementGuard guard(statement);
    bind(statement, sql, args);
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW)  // pragmas such as journal_mode answer with a row
        rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE)
        fail(sql, rc);
    return sqlite3_changes64(m_db);
}

void SqliteConnection::forEachRow(const QString& sql, const SqlArgs& args,
                                  const std::function<void(const SqlCursor&)>& onRow) {
    sqlite3_stmt* statement = prepare(sql);
    StatementGuard guard(statement);
    bind(statement, sql, args);
    // One cursor serves all rows: it only points to the statement, so each step changes what it
    // reads.
    const SqlCursor cursor(statement);
    while (true) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            fail(sql, rc);
        // An exception from the callback is the way to stop early; the guard then resets the
        // statement.
        onRow(cursor);
    }
}

qint64 SqliteConnection::executeBound(const QString& sql, const std::function<void(SqlBinder&)>& bindValues) {
    sqlite3_stmt* statement = prepare(sql);
    StatementGuard guard(statement);
    SqlBinder binder(statement);
    bindValues(binder);
    // A binding error is reported ahead of the count, which would otherwise hide the real cause.
    if (binder.error() != 0)
        fail(sql, binder.error());
    if (binder.count() != sqlite3_bind_parameter_count(statement))
        throw DbError(QStringLiteral("Statement takes %1 values, %2 given: %3")
                          .arg(sqlite3_bind_parameter_count(statement))
                          .arg(binder.count())
                          .arg(shortSql(sql)));
    // The statement is stepped once. A returned row counts as success, and the guard's reset
    // discards the rest.
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(sql, rc);
    return sqlite3_changes64(m_db);
}

void SqliteConnection::inSavepoint(const QString& name, const std::function<void()>& work) {
    execute(QStringLiteral("SAVEPOINT ") + name);
    try {
        work();
    } catch (...) {
        try {
            execute(QStringLiteral("ROLLBACK TO ") + name);
            // ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE removes it and,
            // when it was the outermost one, ends the transaction.
            execute(QStringLiteral("RELEASE ") + name);
        } catch (...) {
            // The failure above may have ended the transaction already.
        }
        // Rethrows the failure from work(), even if the rollback failed as well.
        throw;
    }
    execute(QStringLiteral("RELEASE ") + name);
}

qint64 SqliteConnection::lastInsertRowId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool SqliteConnection::inTransaction() const {
    // Autocommit is off after BEGIN and also inside an outermost SAVEPOINT, so inSavepoint()
    // counts as a transaction here.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

std::optional<quint64> SqliteConnection::readOnlyDataVersion() {
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 for an unknown database
    // name, so only 1 may pass.
    if (!m_db || sqlite3_db_readonly(m_db, "main") != 1)
        return std::nullopt;
    const SqlRows rows = select(QStringLiteral("PRAGMA data_version"));
    // The serial fills the upper 32 bits and the version the lower ones: serial 2 with version 5
    // gives 8589934597, and the same version after a reopen with serial 3 gives 12884901893.
    const quint64 version = rows.empty() ? 0 : quint64(rows.front().at(0).toLongLong());
    // The pragma counts from a small number on every connection: the open
    // serial keeps a reopened connection's states apart from its old ones.
    return (m_openSerial << 32) ^ version;
}

}  // namespace tavix
