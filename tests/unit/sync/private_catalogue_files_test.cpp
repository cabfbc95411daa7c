// The catalogue holds stream addresses with their accounts: its files are
// readable by their owner only, whatever the umask the app started with.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/local/app_database.h"
#include "file_modes.h"
#include "sync_harness.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::modeOf;
using test::Umask;

TEST(PrivateCatalogueFiles, EveryFileOfTheCatalogueIsOwnerOnlyAfterASync) {
    // Under this umask new files would normally get 0644 and new folders 0755, so the 0600 and
    // 0700 expected in these tests cannot come from the process default.
    const Umask umask(022);
    test::SyncHarness h({.seed = 5, .films = 12, .liveChannels = 6, .series = 3, .categoriesPerKind = 2});
    const QString source = h.addXtreamSource();
    h.sync(source);
    ASSERT_GT(h.count("SELECT COUNT(*) FROM local_channels"), 0);

    const QString path = h.database->path();
    // The write-ahead log and its shared-memory index hold or describe catalogue data too. They
    // exist here because the harness still has the database open.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        ASSERT_TRUE(QFile::exists(file)) << suffix;
        EXPECT_EQ(modeOf(file), 0600u) << suffix;
    }
    // The folder is listed as well, hidden files included, so a file beyond the three names above
    // is also checked.
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(modeOf(folder.filePath(name)), 0600u) << name.toStdString();
}

TEST(PrivateCatalogueFiles, ANewDataFolderIsOwnerOnlyAndOldOpenFilesAreTightened) {
    const Umask umask(022);
    QTemporaryDir root;
    // Neither level of this path exists yet, so the database has to create the folder itself.
    const QString data = root.filePath(QStringLiteral("share/tavix"));
    {
        // The inner scope closes the first database before the permissions are loosened and the
        // file is opened again.
        AppDatabase database(data);
        test::waitFor(database.select(QStringLiteral("SELECT 1")));
        EXPECT_EQ(modeOf(data), 0700u);
        EXPECT_EQ(modeOf(database.path()), 0600u);
    }
    // Files an earlier version left readable by everyone.
    const QString path = QDir(data).filePath(QLatin1String(AppDatabase::kFileName));
    // These flags make 0644; with the three execute bits added for the folder below, 0755.
    const auto everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(path, everyone));
    ASSERT_TRUE(QFile::setPermissions(data, everyone | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    AppDatabase reopened(data);
    test::waitFor(reopened.select(QStringLiteral("SELECT 1")));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(data), 0755u) << "a data folder that exists may be the user's choice";
}

}  // namespace
}  // namespace tavix
