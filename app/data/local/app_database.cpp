#include "data/local/app_database.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "data/local/catalogue_schema.h"
#include "data/local/tables/catalogue_tables.h"

namespace tavix {

namespace {
std::shared_ptr<DatabaseConnection> openLater(const QString& folder) {
    return std::make_shared<DatabaseConnection>(
        QDir(folder).filePath(QString::fromLatin1(AppDatabase::kFileName)),
        [](SqliteConnection& connection) { CatalogueSchema(connection).open(); },
        [](SqliteConnection& connection) { CatalogueSchema::prepareReader(connection); });
}
}  // namespace

AppDatabase::AppDatabase(const QString& folder, QObject* parent)
    : QObject(parent), DbExecutor(openLater(folder), 0, [this](const QStringList& tables) {
          const QSet<QString> unique(tables.begin(), tables.end());
          Q_EMIT tablesUpdated(QStringList(unique.begin(), unique.end()));
      }) {}

AppDatabase::~AppDatabase() = default;

QString AppDatabase::path() const {
    return connection()->path();
}

QString AppDatabase::syncDigestFolder() const {
    return QFileInfo(path()).dir().filePath(QLatin1String(kSyncDigestFolder));
}

const LocalChannelsTable& AppDatabase::localChannels() const {
    static const LocalChannelsTable table(localChannelsTable());
    return table;
}
const LocalCategoriesTable& AppDatabase::localCategories() const {
    static const LocalCategoriesTable table(localCategoriesTable());
    return table;
}
const LocalChannelCategoriesTable& AppDatabase::localChannelCategories() const {
    static const LocalChannelCategoriesTable table(localChannelCategoriesTable());
    return table;
}
const LocalEpgProgramsTable& AppDatabase::localEpgPrograms() const {
    static const LocalEpgProgramsTable table(localEpgProgramsTable());
    return table;
}
const LocalDetailCacheTable& AppDatabase::localDetailCache() const {
    static const LocalDetailCacheTable table(localDetailCacheTable());
    return table;
}
const LocalSourceSyncStatesTable& AppDatabase::localSourceSyncStates() const {
    static const LocalSourceSyncStatesTable table(localSourceSyncStatesTable());
    return table;
}
const LocalAccountStateTable& AppDatabase::localAccountState() const {
    static const LocalAccountStateTable table(localAccountStateTable());
    return table;
}

QCoro::Task<void> AppDatabase::analyzeTables() {
    auto task = execute(QStringLiteral("ANALYZE"));
    co_await task;
}

QCoro::Task<void> AppDatabase::vacuum() {
    // VACUUM rebuilds the whole file in a temporary database first. Kept in
    // memory (the connection's temp store) that copy is as large as the file,
    // hundreds of MB with a week of guide, and the heap keeps it resident
    // after it is freed; it goes to a temporary file instead, for this
    // statement only.
    auto task = runOnWriter<void>([](SqliteConnection& connection) {
        connection.execute(QStringLiteral("PRAGMA temp_store = FILE"));
        try {
            connection.execute(QStringLiteral("VACUUM"));
        } catch (...) {
            connection.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
            throw;
        }
        connection.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // The rebuild went through every page of the file, leaving the cache
        // full of pages no later statement is more likely to need.
        connection.releaseCachedPages();
    });
    co_await task;
}

QCoro::Task<void> AppDatabase::incrementalVacuum() {
    auto task = execute(QStringLiteral("PRAGMA incremental_vacuum(1000)"));
    co_await task;
}

QCoro::Task<void> AppDatabase::dropFts5() {
    auto task =
        runOnWriter<void>([](SqliteConnection& connection) { CatalogueSchema(connection).dropFts5(); });
    co_await task;
}

QCoro::Task<void> AppDatabase::recreateFts5() {
    auto task =
        runOnWriter<void>([](SqliteConnection& connection) { CatalogueSchema(connection).createFts5(); });
    co_await task;
}

QCoro::Task<void> AppDatabase::beginTransaction(quint64 id) {
    std::exception_ptr error;
    try {
        QFuture<void> begun = connection()->write<void>(
            [](SqliteConnection& connection) { connection.execute(QStringLiteral("BEGIN")); }, id,
            DatabaseThread::Claim::Begin);
        co_await begun;
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    // The connection was claimed for this transaction: hand it back.
    QFuture<void> handedBack =
        connection()->write<void>([](SqliteConnection&) {}, id, DatabaseThread::Claim::End);
    co_await handedBack;
    std::rethrow_exception(error);
}

QCoro::Task<void> AppDatabase::endTransaction(quint64 id, bool commit) {
    QFuture<void> ended = connection()->write<void>(
        [commit](SqliteConnection& connection) {
            if (commit) {
                try {
                    connection.execute(QStringLiteral("COMMIT"));
                    return;
                } catch (...) {
                    if (connection.inTransaction())
                        connection.execute(QStringLiteral("ROLLBACK"));
                    throw;
                }
            }
            if (connection.inTransaction())
                connection.execute(QStringLiteral("ROLLBACK"));
        },
        id, DatabaseThread::Claim::End);
    co_await ended;
}

QCoro::Task<void> AppDatabase::close() {
    // Both are queued at once, so any statement issued after this call
    // finds the database closed.
    QFuture<void> reader = connection()->closeReader();
    QFuture<void> writer = connection()->closeWriter();
    co_await reader;
    co_await writer;
}

}  // namespace tavix
