#include "data/local/repositories/source_catalogue_fingerprint.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "data/local/sql/db_executor.h"
#include "data/local/sql/sql_cursor.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

namespace {

// The source's channels and categories in a fixed order, each row whole, so a
// column added later is covered without a change here. An order that
// differs for the same rows only makes two digests differ: never the other
// way round.
const QString kChannels = QStringLiteral("SELECT * FROM local_channels WHERE source_id = ?1 ORDER BY rowid");
const QString kCategories =
    QStringLiteral("SELECT * FROM local_categories WHERE source_id = ?1 ORDER BY rowid");
// Every link, kept when its channel is one of the source's: a scan of the
// link table costs less than looking up the channel of each link.
const QString kLinks = QStringLiteral("SELECT * FROM local_channel_categories ORDER BY rowid");

// A channel's id and a link's channel id open their tables' rows (columns
// added by later versions go to the end).
constexpr int kChannelIdColumn = 0;
constexpr int kLinkChannelColumn = 0;

// The source's channel ids, as 64-bit hashes: a link of another source whose
// channel id shares a hash is counted too, which can only make two digests
// differ, never match.
using IdHashes = std::unordered_set<size_t>;

size_t idHash(std::string_view id) {
    return std::hash<std::string_view>{}(id);
}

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
    const auto addRow = [&](const SqlCursor& row) {
        encoded.clear();
        const int columns = row.columnCount();
        for (int column = 0; column < columns; ++column)
            appendValue(encoded, row, column);
        hash.addData(QByteArrayView(encoded.data(), qsizetype(encoded.size())));
    };
    // Ends each table, so rows cannot shift from one table to the next.
    const auto endTable = [&](quint64 rows) {
        encoded.clear();
        appendRaw(encoded, rows);
        hash.addData(QByteArrayView(encoded.data(), qsizetype(encoded.size())));
    };

    IdHashes channelIds;
    channelIds.reserve(1024);
    quint64 rows = 0;
    connection.forEachRow(kChannels, {sourceId}, [&](const SqlCursor& row) {
        addRow(row);
        channelIds.insert(idHash(row.utf8(kChannelIdColumn)));
        ++rows;
    });
    endTable(rows);
    rows = 0;
    connection.forEachRow(kCategories, {sourceId}, [&](const SqlCursor& row) {
        addRow(row);
        ++rows;
    });
    endTable(rows);
    rows = 0;
    connection.forEachRow(kLinks, {}, [&](const SqlCursor& row) {
        if (!channelIds.contains(idHash(row.utf8(kLinkChannelColumn))))
            return;
        addRow(row);
        ++rows;
    });
    endTable(rows);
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
