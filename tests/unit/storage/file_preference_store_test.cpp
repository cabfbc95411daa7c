// The file-backed preference store against real files in temporary folders.
// Tests run as root, so permissions cannot make a write fail; a failing write
// is produced with a file-size limit instead, which the write thread inherits.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "base/storage/file_preference_store.h"
#include "file_modes.h"
#include "message_capture.h"

namespace tavix {
namespace {

using test::MessageCapture;
using test::modeOf;
using test::Umask;

const QString kFile = QString::fromLatin1(FilePreferenceStore::kFileName);

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The file as another program would read it.
QJsonObject readJson(const QString& path) {
    return QJsonDocument::fromJson(readBytes(path)).object();
}

// Makes every file write of the process beyond `bytes` fail (EFBIG) while
// alive; the signal the kernel would send instead is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool active() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

// Sets the process umask while alive, so that a test sees the modes the store
// sets itself, not those a strict umask would give anyway.
class FilePreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString folder() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(kFile); }
    QString corruptPath() const { return path() + QStringLiteral(".corrupt"); }
    std::unique_ptr<FilePreferenceStore> open() const {
        return std::make_unique<FilePreferenceStore>(folder());
    }

    QTemporaryDir m_dir;
};

TEST_F(FilePreferenceStoreTest, ValuesSurviveAReload) {
    const QString awkward = QStringLiteral("quotes \" back\\slash\nnew line, ünïcödé ✓ 🎬");
    {
        auto store = open();
        EXPECT_TRUE(store->keys().isEmpty());
        EXPECT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("theme_mode"), QStringLiteral("dark"))));
        EXPECT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("awkward"), awkward)));
        EXPECT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("empty"), QString())));
        EXPECT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("theme_mode"), QStringLiteral("light"))));
        EXPECT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("gone"), QStringLiteral("x"))));
        EXPECT_TRUE(QCoro::waitFor(store->remove(QStringLiteral("gone"))));
    }
    auto reloaded = open();
    EXPECT_EQ(reloaded->keys(), (QStringList{"awkward", "empty", "theme_mode"}));
    EXPECT_EQ(reloaded->getString(QStringLiteral("theme_mode")), QStringLiteral("light"));
    EXPECT_EQ(reloaded->getString(QStringLiteral("awkward")), awkward);
    // An empty value is a value, not an absent key.
    EXPECT_EQ(reloaded->getString(QStringLiteral("empty")), QString());
    EXPECT_EQ(reloaded->getString(QStringLiteral("gone")), std::nullopt);
    EXPECT_EQ(reloaded->getString(QStringLiteral("never")), std::nullopt);
}

TEST_F(FilePreferenceStoreTest, WritesAPlainJsonObjectOfText) {
    auto store = open();
    ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("a"), QStringLiteral("1"))));
    ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("b"), QStringLiteral("true"))));
    EXPECT_EQ(readJson(path()), (QJsonObject{{"a", "1"}, {"b", "true"}}));
}

TEST_F(FilePreferenceStoreTest, FileIsPrivateAndAMissingFolderIsCreatedPrivate) {
    const Umask permissive(0);
    const QString nested = m_dir.filePath(QStringLiteral("config/tavix"));
    auto store = std::make_unique<FilePreferenceStore>(nested);
    // Reading alone creates nothing.
    EXPECT_FALSE(QFileInfo::exists(nested));

    ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("k"), QStringLiteral("v"))));
    EXPECT_EQ(modeOf(nested), 0700u);
    EXPECT_EQ(modeOf(QDir(nested).filePath(kFile)), 0600u);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(nested).entryList(QDir::Files | QDir::Hidden), QStringList{kFile});
}

TEST_F(FilePreferenceStoreTest, AnExistingFileReadableByOthersBecomesPrivateOnTheNextWrite) {
    writeBytes(path(), R"({"a":"1"})");
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_EQ(modeOf(path()), 0644u);

    auto store = open();
    EXPECT_EQ(store->getString(QStringLiteral("a")), QStringLiteral("1"));
    ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("b"), QStringLiteral("2"))));
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(readJson(path()), (QJsonObject{{"a", "1"}, {"b", "2"}}));
}

TEST_F(FilePreferenceStoreTest, ManyChangesInFlightAllResolveTrueOnceTheirOwnChangeIsOnDisk) {
    auto store = open();
    constexpr int kChanges = 300;
    std::vector<QCoro::Task<bool>> tasks;
    for (int i = 0; i < kChanges; ++i) {
        tasks.push_back(store->setString(QStringLiteral("key%1").arg(i), QString::number(i)));
        tasks.push_back(store->setString(QStringLiteral("last"), QString::number(i)));
        // Memory answers at once, before anything reached the disk.
        ASSERT_EQ(store->getString(QStringLiteral("last")), QString::number(i));
    }
    for (int i = 0; i < kChanges; ++i) {
        ASSERT_TRUE(QCoro::waitFor(tasks[2 * i])) << i;
        // True means the change is on disk now, whatever is still queued.
        ASSERT_EQ(readJson(path()).value(QStringLiteral("key%1").arg(i)).toString(), QString::number(i)) << i;
        ASSERT_TRUE(QCoro::waitFor(tasks[2 * i + 1])) << i;
    }
    const QJsonObject onDisk = readJson(path());
    EXPECT_EQ(onDisk.size(), kChanges + 1);
    EXPECT_EQ(onDisk.value(QStringLiteral("last")).toString(), QString::number(kChanges - 1));
    EXPECT_EQ(open()->getString(QStringLiteral("last")), QString::number(kChanges - 1));
}

TEST_F(FilePreferenceStoreTest, RemoveAndClearKeepingSomeKeys) {
    auto store = open();
    for (const char* key :
         {"disclaimer_accepted", "device_id", "theme_mode", "swr_ts:/profiles", "has_sources_hint"}) {
        ASSERT_TRUE(QCoro::waitFor(store->setString(QString::fromLatin1(key), QStringLiteral("v"))));
    }
    EXPECT_TRUE(QCoro::waitFor(store->remove(QStringLiteral("theme_mode"))));
    // Removing what is not there is no failure.
    EXPECT_TRUE(QCoro::waitFor(store->remove(QStringLiteral("theme_mode"))));
    EXPECT_EQ(store->keys(),
              (QStringList{"device_id", "disclaimer_accepted", "has_sources_hint", "swr_ts:/profiles"}));

    // A kept key that does not exist is simply not there afterwards.
    EXPECT_TRUE(QCoro::waitFor(store->clear({"disclaimer_accepted", "device_id", "absent"})));
    EXPECT_EQ(store->keys(), (QStringList{"device_id", "disclaimer_accepted"}));
    EXPECT_EQ(readJson(path()), (QJsonObject{{"device_id", "v"}, {"disclaimer_accepted", "v"}}));

    EXPECT_TRUE(QCoro::waitFor(store->clear()));
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_EQ(readJson(path()), QJsonObject());
    EXPECT_TRUE(open()->keys().isEmpty());
}

TEST_F(FilePreferenceStoreTest, AnUnreadableFileIsKeptUntilTheFirstGoodWriteThenSetAside) {
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"not JSON", "{\"theme_mode\": \"dark\""},
        {"empty file", ""},
        {"array", R"(["theme_mode", "dark"])"},
        {"value that is not text", R"({"theme_mode": "dark", "count": 3})"},
        {"binary junk", QByteArray("\x00\xff\xfe{\x01", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(corruptPath());
        writeBytes(path(), c.content);
        {
            MessageCapture console;
            auto store = open();
            EXPECT_TRUE(store->keys().isEmpty());
            EXPECT_EQ(console.linesWith(QStringLiteral("[prefs]")).size(), 1);
        }
        // Opening and closing without a change leaves the file alone.
        EXPECT_EQ(readBytes(path()), c.content);
        EXPECT_FALSE(QFileInfo::exists(corruptPath()));

        MessageCapture console;
        auto store = open();
        ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("theme_mode"), QStringLiteral("light"))));
        EXPECT_EQ(readBytes(corruptPath()), c.content);
        EXPECT_EQ(modeOf(corruptPath()), 0600u);
        EXPECT_EQ(readJson(path()), (QJsonObject{{"theme_mode", "light"}}));

        // Only the first write sets the old file aside; later ones leave the copy be.
        ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("b"), QStringLiteral("2"))));
        EXPECT_EQ(readBytes(corruptPath()), c.content);
    }
}

TEST_F(FilePreferenceStoreTest, AFailedWriteYieldsFalseLeavesTheOldFileWholeAndMemoryKeepsTheValue) {
    auto store = open();
    ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("a"), QStringLiteral("1"))));
    const QByteArray before = readBytes(path());
    ASSERT_FALSE(before.isEmpty());

    const QString big(4096, QLatin1Char('x'));
    {
        MessageCapture console;
        const FileSizeLimit limit(before.size() + 64);
        ASSERT_TRUE(limit.active());
        auto bigWrite = store->setString(QStringLiteral("big"), big);
        // Queued behind it, and its snapshot holds the big value too.
        auto smallWrite = store->setString(QStringLiteral("b"), QStringLiteral("2"));
        EXPECT_FALSE(QCoro::waitFor(bigWrite));
        EXPECT_FALSE(QCoro::waitFor(smallWrite));
        EXPECT_FALSE(console.linesWith(QStringLiteral("[prefs]")).isEmpty());
    }
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{kFile});
    EXPECT_EQ(store->getString(QStringLiteral("big")), big);
    EXPECT_EQ(store->getString(QStringLiteral("b")), QStringLiteral("2"));

    // The next write that succeeds carries the changes that failed before.
    ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("c"), QStringLiteral("3"))));
    EXPECT_EQ(readJson(path()), (QJsonObject{{"a", "1"}, {"big", big}, {"b", "2"}, {"c", "3"}}));
}

TEST_F(FilePreferenceStoreTest, AFailedWriteDoesNotReplaceAnUnreadableFile) {
    const QByteArray corrupt = "this is not JSON, " + QByteArray(200, 'z');
    writeBytes(path(), corrupt);
    MessageCapture console;
    auto store = open();
    {
        // Too small even for the copy set aside beside it.
        const FileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(QCoro::waitFor(store->setString(QStringLiteral("k"), QStringLiteral("v"))));
    }
    EXPECT_EQ(readBytes(path()), corrupt);
    EXPECT_FALSE(QFileInfo::exists(corruptPath()));
    EXPECT_EQ(store->getString(QStringLiteral("k")), QStringLiteral("v"));

    ASSERT_TRUE(QCoro::waitFor(store->setString(QStringLiteral("k2"), QStringLiteral("v2"))));
    EXPECT_EQ(readBytes(corruptPath()), corrupt);
    EXPECT_EQ(readJson(path()), (QJsonObject{{"k", "v"}, {"k2", "v2"}}));
}

TEST_F(FilePreferenceStoreTest, AFolderInPlaceOfTheFileIsReportedAndEveryWriteFails) {
    ASSERT_TRUE(QDir(folder()).mkdir(kFile));
    MessageCapture console;
    auto store = open();
    EXPECT_EQ(console.linesWith(QStringLiteral("[prefs]")).size(), 1);
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_FALSE(QCoro::waitFor(store->setString(QStringLiteral("k"), QStringLiteral("v"))));
    EXPECT_EQ(store->getString(QStringLiteral("k")), QStringLiteral("v"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(FilePreferenceStoreTest, DestroyingTheStoreWritesChangesNobodyWaitedFor) {
    auto store = open();
    auto awaited = store->setString(QStringLiteral("awaited"), QStringLiteral("1"));
    for (int i = 0; i < 50; ++i) {
        // Dropped at once, as callers that do not care about the outcome do.
        (void)store->setString(QStringLiteral("k%1").arg(i), QString::number(i));
    }
    (void)store->remove(QStringLiteral("k0"));
    store.reset();

    // A caller still waiting hears the outcome although the store is gone.
    EXPECT_TRUE(QCoro::waitFor(awaited));
    auto reloaded = open();
    EXPECT_EQ(reloaded->keys().size(), 50);
    EXPECT_EQ(reloaded->getString(QStringLiteral("k0")), std::nullopt);
    EXPECT_EQ(reloaded->getString(QStringLiteral("k49")), QStringLiteral("49"));
    EXPECT_EQ(reloaded->getString(QStringLiteral("awaited")), QStringLiteral("1"));
}

}  // namespace
}  // namespace tavix
