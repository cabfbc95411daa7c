#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/local/sql/db_error.h"
#include "providers/core_providers.h"
#include "providers/database_providers.h"
#include "wait_for.h"

namespace tavix {
namespace {

AppConfig settingsWithDataIn(const QTemporaryDir& folder) {
    AppConfig settings = AppConfig::load(QProcessEnvironment());
    settings.dataDir = folder.filePath(QStringLiteral("data"));
    return settings;
}

TEST(DatabaseProviders, OneDatabaseInTheDataFolderUnderEveryRepository) {
    QTemporaryDir folder;
    ProviderContainer container(systemClock(),
                                {appConfigProvider.overrideWithValue(settingsWithDataIn(folder))});
    auto database = container.read(appDatabaseProvider);
    ASSERT_TRUE(database);
    EXPECT_EQ(database->path(), folder.filePath(QStringLiteral("data/tavix_local.sqlite")));
    EXPECT_FALSE(QFile::exists(database->path())) << "reading the holder opens nothing";

    EXPECT_EQ(&container.read(localChannelRepositoryProvider)->database(), database.get());
    EXPECT_EQ(&container.read(localCategoryRepositoryProvider)->database(), database.get());
    EXPECT_EQ(&container.read(localEpgRepositoryProvider)->database(), database.get());
    EXPECT_EQ(&container.read(localSourceSyncStateRepositoryProvider)->database(), database.get());
    EXPECT_EQ(&container.read(localAccountRepositoryProvider)->database(), database.get());
    EXPECT_EQ(&container.read(localDataWipeServiceProvider)->database(), database.get());
    auto detailCache = container.read(localDetailCacheRepositoryProvider);
    EXPECT_EQ(&detailCache->database(), database.get());
    EXPECT_EQ(detailCache->maxAge(), std::chrono::seconds(30 * 24 * 3600));
    EXPECT_EQ(container.read(appDatabaseProvider), database) << "the value is kept for the run";

    test::waitFor(database->select(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(QFile::exists(database->path()));
}

TEST(DatabaseProviders, DisposingTheContainerClosesTheDatabase) {
    QTemporaryDir folder;
    std::shared_ptr<AppDatabase> database;
    {
        ProviderContainer container(systemClock(),
                                    {appConfigProvider.overrideWithValue(settingsWithDataIn(folder))});
        database = container.read(appDatabaseProvider);
        test::waitFor(database->select(QStringLiteral("SELECT 1")));
    }
    // The close runs asynchronously: a statement issued now queues behind it.
    EXPECT_THROW(test::waitFor(database->execute(QStringLiteral("SELECT 1"))), DbError);
}

}  // namespace
}  // namespace tavix
