#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace tavix {

class SqliteConnection;

// Sets aside the secondary indexes of one table (not its key constraints)
// while a bulk insert adds at least kMinimumRows rows that make up at least
// half of the table afterwards: building an index from the finished rows
// costs a fraction of as many single inserts. `restore` builds them again;
// both run inside the caller's transaction, so a failure in between rolls
// the drop back with everything else.
class BulkIndexPause {
public:
    static constexpr qint64 kMinimumRows = 20000;

    // `table` is one of the catalogue's own table names, never outside text.
    BulkIndexPause(SqliteConnection& connection, const QString& table, qint64 incomingRows);

    // Whether indexes were set aside (and restore has work to do).
    bool isActive() const { return !m_dropped.empty(); }
    void restore();

private:
    SqliteConnection& m_connection;
    // Name and creating statement of each index set aside.
    std::vector<std::pair<QString, QString>> m_dropped;
};

}  // namespace tavix
