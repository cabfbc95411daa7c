// Owner-only folders and files whatever the umask the app starts with.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/storage/private_files.h"
#include "file_modes.h"

namespace tavix {
namespace {

using test::modeOf;
using test::Umask;
namespace pf = private_files;

class PrivateFilesTest : public ::testing::Test {
protected:
    QString path(const char* relative) const { return m_dir.filePath(QString::fromLatin1(relative)); }
    // Sets the mode of the last folder only; parents made by mkpath get theirs from the umask. A
    // failed assertion here returns from this helper, not from the calling test.
    void makeFolder(const char* relative, QFile::Permissions mode) const {
        ASSERT_TRUE(QDir().mkpath(path(relative)));
        ASSERT_TRUE(QFile::setPermissions(path(relative), mode));
    }

    QTemporaryDir m_dir;
    // Fixes the usual modes whatever umask the test run has: new folders get 0777 less 022, which
    // is 0755, and new files 0666 less 022, which is 0644.
    const Umask m_umask{022};
    // Equals 0755, so a folder left alone can be told from one tightened to 0700.
    static constexpr QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther;
};

TEST_F(PrivateFilesTest, ANewFolderIsOwnerOnlyAndItsParentsKeepTheUsualMode) {
    // The policy concerns folders that already exist, so a missing one must come out as 0700 under
    // both. The first pass also creates a and a/b, which the second finds in place.
    for (const auto existing : {pf::Existing::Keep, pf::Existing::Tighten}) {
        const QString folder = path(existing == pf::Existing::Keep ? "a/b/keep" : "a/b/tighten");
        ASSERT_TRUE(pf::ensureFolder(folder, existing));
        EXPECT_EQ(modeOf(folder), 0700u);
    }
    EXPECT_EQ(modeOf(path("a")), 0755u);
    EXPECT_EQ(modeOf(path("a/b")), 0755u);
}

TEST_F(PrivateFilesTest, AnExistingFolderIsTightenedOnlyWhenAsked) {
    makeFolder("chosen", kOpen);
    makeFolder("own", kOpen);
    ASSERT_TRUE(pf::ensureFolder(path("chosen"), pf::Existing::Keep));
    ASSERT_TRUE(pf::ensureFolder(path("own"), pf::Existing::Tighten));
    EXPECT_EQ(modeOf(path("chosen")), 0755u);
    EXPECT_EQ(modeOf(path("own")), 0700u);
}

TEST_F(PrivateFilesTest, ASubFolderMakesAMissingTopFolderPrivateButLeavesAnExistingOneAlone) {
    ASSERT_TRUE(pf::ensureSubFolder(path("data/cache")));
    EXPECT_EQ(modeOf(path("data")), 0700u);
    EXPECT_EQ(modeOf(path("data/cache")), 0700u);

    makeFolder("chosen/cache", kOpen);
    // makeFolder gave its mode to chosen/cache only, so the parent is set explicitly before
    // checking that it stays 0755.
    ASSERT_TRUE(QFile::setPermissions(path("chosen"), kOpen));
    ASSERT_TRUE(pf::ensureSubFolder(path("chosen/cache")));
    EXPECT_EQ(modeOf(path("chosen")), 0755u);
    EXPECT_EQ(modeOf(path("chosen/cache")), 0700u);
}

TEST_F(PrivateFilesTest, AFileInPlaceOfTheFolderIsAFailure) {
    QFile blocker(path("taken"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(pf::ensureFolder(path("taken")));
    // Here the file stands where the parent folder should be, so the sub-folder cannot be created
    // either.
    EXPECT_FALSE(pf::ensureSubFolder(path("taken/cache")));
}

TEST_F(PrivateFilesTest, FilesBecomeOwnerOnly) {
    makeFolder("f", kOpen);
    // The dot file is included because a plain directory listing would skip it.
    for (const char* name : {"f/one", "f/.hidden"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    makeFolder("f/sub", kOpen);
    // Confirms the file starts out readable by others; otherwise the 0600 below would prove
    // nothing.
    EXPECT_EQ(modeOf(path("f/one")), 0644u);

    pf::restrictFilesIn(path("f"));
    EXPECT_EQ(modeOf(path("f/one")), 0600u);
    EXPECT_EQ(modeOf(path("f/.hidden")), 0600u);
    EXPECT_EQ(modeOf(path("f/sub")), 0755u) << "sub-folders are not files";
    // A file that does not exist counts as success, and the call must not create it.
    EXPECT_TRUE(pf::restrictFile(path("f/absent")));
    EXPECT_FALSE(QFile::exists(path("f/absent")));
}

}  // namespace
}  // namespace tavix
