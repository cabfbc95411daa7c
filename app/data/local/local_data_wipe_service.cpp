/*
 * Clears the catalogue in two stages: the database rows first, then the digest files on disk. The
 * write lock is held around the whole transaction, which drops the full-text index, empties the
 * tables and builds the index again. The files are touched only after the transaction has ended,
 * so an exception from it leaves them in place.
 */
#include "data/local/local_data_wipe_service.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include "data/local/catalogue_schema.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

LocalDataWipeService::LocalDataWipeService(std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database)) {}

QCoro::Task<void> LocalDataWipeService::wipeCatalogue() const {
    AppDatabase* database = m_database.get();
    auto locked = [database]() -> QCoro::Task<void> {
        std::function<QCoro::Task<void>(DbExecutor&)> body = [database](DbExecutor& db) -> QCoro::Task<void> {
            // The schema helpers run on the transaction's own executor:
            // AppDatabase's would wait for this very transaction to end.
            std::function<void(SqliteConnection&)> drop = [](SqliteConnection& connection) {
                // With the index gone, deleting the channels does not have to remove their index
                // entries one by one through a trigger.
                CatalogueSchema(connection).dropFts5();
            };
            auto dropTask = db.runOnWriter<void>(drop);
            co_await dropTask;
            SqlBatch batch;
            // An empty condition selects every row of the table.
            batch.deleteWhere(database->localChannelCategories(), {});
            batch.deleteWhere(database->localCategories(), {});
            batch.deleteWhere(database->localChannels(), {});
            batch.deleteWhere(database->localEpgPrograms(), {});
            batch.deleteWhere(database->localSourceSyncStates(), {});
            batch.deleteWhere(database->localDetailCache(), {});
            auto deleteTask = db.batch(std::move(batch));
            co_await deleteTask;
            std::function<void(SqliteConnection&)> recreate = [](SqliteConnection& connection) {
                // This has to follow the deletes: the index is filled from the channels, so it
                // starts out empty, with its triggers in place for the next sync.
                CatalogueSchema(connection).createFts5();
            };
            auto recreateTask = db.runOnWriter<void>(recreate);
            co_await recreateTask;
        };
        auto task = database->transaction<void>(body);
        co_await task;
    };
    auto task = m_database->writeLock().protect(locked);
    co_await task;
    // The sync digests describe the rows just deleted (and name the titles
    // the catalogue held): they go with them.
    auto removing =
        QtConcurrent::run([folder = m_database->syncDigestFolder()] { QDir(folder).removeRecursively(); });
    // The removal runs on the global thread pool, so slow disk work does not hold up the calling
    // thread; the folder path was copied into the task beforehand.
    co_await removing;
}

}  // namespace tavix
