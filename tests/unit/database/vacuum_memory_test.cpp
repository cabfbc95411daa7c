// The weekly VACUUM rebuilds the whole file in a temporary database: that
// copy goes through a temporary file, never into memory, and the writer's
// own temporary storage is back in memory afterwards, with the pages the
// rebuild left in its cache freed.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/local/app_database.h"
#include "wait_for.h"

namespace tavix {
namespace {

TEST(DatabaseVacuum, RebuildsTheFileThroughATemporaryFileNotInMemory) {
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    // About 96 MB of rows, three times the page cache: the rebuild reads them
    // through the cache and writes them through the temporary database's own
    // cache of the same size, so SQLite needs about two caches, not the file.
    test::waitFor(db.execute(
        QStringLiteral("CREATE TABLE bulk AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                       "FROM n WHERE i < 96000) SELECT i, randomblob(1000) AS b FROM n")));
    const qint64 fileBytes = QFileInfo(db.path()).size();
    ASSERT_GT(fileBytes, 90LL * 1024 * 1024);

    sqlite3_int64 current = 0;
    sqlite3_int64 highest = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 1);
    test::waitFor(db.vacuum());
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 0);
    // A copy in memory alone would be as large as the file.
    EXPECT_LT(highest, fileBytes) << "SQLite used at most " << highest << " bytes for a file of "
                                  << fileBytes;

    const qint64 store = test::waitFor(db.runOnWriter<qint64>([](SqliteConnection& connection) {
        return connection.select(QStringLiteral("PRAGMA temp_store")).front().at(0).toLongLong();
    }));
    EXPECT_EQ(store, 2) << "temp_store is MEMORY (2) again after the VACUUM";

    // The page cache alone holds up to 32 MB.
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &current, &highest, 0);
    EXPECT_LT(current, 8LL * 1024 * 1024) << "SQLite still holds " << current << " bytes after the VACUUM";
}

}  // namespace
}  // namespace tavix
