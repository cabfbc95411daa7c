/*
 * Opens the app's database in the configured data folder and builds the repositories and the wipe
 * service on top of it. They all take the same shared database from one holder and watch it, so a
 * replaced database gives them new instances. Disposing of that holder starts an asynchronous
 * close.
 */
#include "providers/database_providers.h"

#include "base/async/spawn.h"
#include "providers/core_providers.h"

namespace tavix {

namespace {
// Keeps the database alive until its close has run.
QCoro::Task<void> closeDatabase(std::shared_ptr<AppDatabase> database) {
    auto closing = database->close();
    co_await closing;
}

// Covers types whose constructor takes the database and nothing else. The database is looked up
// when the holder is first built, not when this function runs during static initialisation.
template <typename T>
ValueProvider<std::shared_ptr<T>> overDatabase(const char* name) {
    return ValueProvider<std::shared_ptr<T>>(QString::fromLatin1(name), [](Ref& ref) {
        return std::make_shared<T>(ref.watch(appDatabaseProvider));
    });
}
}  // namespace

const ValueProvider<std::shared_ptr<AppDatabase>> appDatabaseProvider("appDatabaseProvider", [](Ref& ref) {
    auto database = std::make_shared<AppDatabase>(ref.watch(appConfigProvider).dataDir);
    // The callback cannot await, so the close is spawned as a task of its own. The captured
    // pointer keeps the database valid until then, even after the holder has dropped its value.
    ref.onDispose(
        [database] { spawn(closeDatabase(database), QStringLiteral("close the catalogue database")); });
    return database;
});

const ValueProvider<std::shared_ptr<LocalChannelRepository>> localChannelRepositoryProvider =
    overDatabase<LocalChannelRepository>("localChannelRepositoryProvider");
const ValueProvider<std::shared_ptr<LocalCategoryRepository>> localCategoryRepositoryProvider =
    overDatabase<LocalCategoryRepository>("localCategoryRepositoryProvider");
const ValueProvider<std::shared_ptr<LocalEpgRepository>> localEpgRepositoryProvider =
    overDatabase<LocalEpgRepository>("localEpgRepositoryProvider");
const ValueProvider<std::shared_ptr<LocalSourceSyncStateRepository>> localSourceSyncStateRepositoryProvider =
    overDatabase<LocalSourceSyncStateRepository>("localSourceSyncStateRepositoryProvider");
const ValueProvider<std::shared_ptr<LocalAccountRepository>> localAccountRepositoryProvider =
    overDatabase<LocalAccountRepository>("localAccountRepositoryProvider");
const ValueProvider<std::shared_ptr<LocalDataWipeService>> localDataWipeServiceProvider =
    overDatabase<LocalDataWipeService>("localDataWipeServiceProvider");

// Written out because its constructor also takes a maximum age, which overDatabase has no way to
// pass.
const ValueProvider<std::shared_ptr<LocalDetailCacheRepository>> localDetailCacheRepositoryProvider(
    "localDetailCacheRepositoryProvider", [](Ref& ref) {
        return std::make_shared<LocalDetailCacheRepository>(ref.watch(appDatabaseProvider),
                                                            kDetailCacheMaxAge);
    });

}  // namespace tavix
