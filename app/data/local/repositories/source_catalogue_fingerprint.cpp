#include "data/local/repositories/source_catalogue_fingerprint.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <cstring>
#include <functional>
#include <string>

#include "data/local/sql/db_executor.h"
#include "data/local/sql/sql_cursor.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

namespace {

// Each table's rows in its key order; the whole row, so a column added later
// is covered without a change here.
const char* const kTables[] = {
    "SELECT * FROM local_channels WHERE source_id = ?1 ORDER BY type, source_local_ref",
    "SELECT * FROM local_categories WHERE source_id = ?1 ORDER BY id",
    "SELECT l.* FROM local_channels AS c JOIN local_channel_categories AS l ON l.channel_id = c.id WHERE "
    "c.source_id = ?1 ORDER BY l.channel_id, l.category_id",
};

template <typename T>
void appendRaw(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// One value with its storage class and, for text, its length, so no two
// different rows encode to the same bytes.
void appendValue(std::string& out, const SqlCursor& row, int column) {
    const int storage = row.storageClass(column);
    out.push_back(char(storage));
    switch (storage) {
        case SQLITE_INTEGER:
            appendRaw(out, row.integer(column));
            break;
        case SQLITE_FLOAT:
            appendRaw(out, row.real(column));
            break;
        case SQLITE_NULL:
            break;
        default: {
            const std::string_view bytes = row.utf8(column);
            appendRaw(out, quint64(bytes.size()));
            out.append(bytes);
        }
    }
}

QByteArray fingerprintOn(SqliteConnection& connection, const QString& sourceId) {
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    std::string encoded;
    for (const char* sql : kTables) {
        quint64 rows = 0;
        connection.forEachRow(QString::fromLatin1(sql), {sourceId}, [&](const SqlCursor& row) {
            encoded.clear();
            const int columns = row.columnCount();
            for (int column = 0; column < columns; ++column)
                appendValue(encoded, row, column);
            hash.addData(QByteArrayView(encoded.data(), qsizetype(encoded.size())));
            ++rows;
        });
        // Ends each table, so rows cannot shift from one table to the next.
        encoded.clear();
        appendRaw(encoded, rows);
        hash.addData(QByteArrayView(encoded.data(), qsizetype(encoded.size())));
    }
    return hash.result();
}

}  // namespace

QCoro::Task<QByteArray> sourceCatalogueFingerprint(const DbExecutor& db, QString sourceId) {
    std::function<QByteArray(SqliteConnection&)> work = [sourceId](SqliteConnection& connection) {
        return fingerprintOn(connection, sourceId);
    };
    auto task = db.runOnReader<QByteArray>(work);
    co_return co_await task;
}

}  // namespace tavix
