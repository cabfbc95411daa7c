/*
 * Checks how the dev server obtains its sample media: from a folder prepared earlier, or from
 * built-in placeholders when that folder cannot be used. The tests write a small set of files,
 * sometimes damage it, and call prepare with an encoder path that does not exist, so nothing can
 * be encoded and the outcome depends on the files alone. The last test adds a second holder of the
 * folder's lock.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <thread>

#include "fakes/dev/test_media.h"

namespace tavix {
namespace {

using fakes::TestMedia;

// Creates missing parent folders first, as opening a file does not. The data reaches the disk when
// the QFile is destroyed at the end of the function.
void write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A folder as an earlier run left it: stamp, index, segments and files.
void writeSet(const QString& folder, const QByteArray& index) {
    // The stamp has to match exactly for a set to be accepted; the spoilt case below differs from
    // it only in the number.
    write(folder + "/media.stamp", "tavix-dev-media 2\n");
    write(folder + "/live/index.m3u8", index);
    write(folder + "/live/seg0.ts", "segment zero");
    write(folder + "/live/seg1.ts", "segment one");
    write(folder + "/live.ts", "live transport");
    write(folder + "/film.mp4", "film body");
}

// The second duration differs from the first, so a reader that applies one length to every segment
// is noticed.
const QByteArray kIndex =
    "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.000000,\nseg0.ts\n#EXTINF:1.960000,\nseg1.ts\n#EXT-X-"
    "ENDLIST\n";

TEST(TestMediaTest, WithoutGenerationPlaceholdersOfTheRightKindStandIn) {
    TestMedia media;
    media.prepare({.folder = {}, .useFfmpeg = false});
    EXPECT_FALSE(media.isEncoded());
    ASSERT_FALSE(media.liveSegments().isEmpty());
    for (const auto& segment : media.liveSegments()) {
        const QByteArray body = media.segment(segment.uri);
        ASSERT_FALSE(body.isEmpty());
        // MPEG transport streams consist of 188-byte packets that each begin with the sync byte
        // 0x47, so a placeholder must be whole packets.
        EXPECT_EQ(body.size() % 188, 0);
        EXPECT_EQ(body.at(0), '\x47');
    }
    EXPECT_EQ(media.liveTs().at(0), '\x47');
    // An MP4 file opens with a box: four bytes of size, then its type, hence the offset of 4.
    EXPECT_EQ(media.film().mid(4, 4), QByteArray("ftyp"));
    // An unknown segment name gives empty bytes, not some other segment.
    EXPECT_TRUE(media.segment(QStringLiteral("nope.ts")).isEmpty());
}

TEST(TestMediaTest, AnEarlierSetIsReusedWithoutRunningTheEncoder) {
    QTemporaryDir folder;
    writeSet(folder.path(), kIndex);
    TestMedia media;
    // An encoder that cannot run proves the files were only read.
    media.prepare({.folder = folder.path(), .useFfmpeg = true, .ffmpeg = folder.filePath("no-ffmpeg")});
    ASSERT_TRUE(media.isEncoded()) << media.problem().toStdString();
    ASSERT_EQ(media.liveSegments().size(), 2);
    // Segments are known by the name in the index, without the live/ folder in front.
    EXPECT_EQ(media.liveSegments().at(1).uri, QStringLiteral("seg1.ts"));
    EXPECT_DOUBLE_EQ(media.liveSegments().at(1).seconds, 1.96);
    EXPECT_EQ(media.segment(QStringLiteral("seg1.ts")), QByteArray("segment one"));
    EXPECT_EQ(media.liveTs(), QByteArray("live transport"));
    EXPECT_EQ(media.film(), QByteArray("film body"));
}

TEST(TestMediaTest, IncompleteOrForeignSetsAreNotServed) {
    struct Case {
        const char* name;
        // Damages a complete set in one way; it gets the folder's path after writeSet has filled
        // it.
        std::function<void(const QString&)> spoil;
    };
    const Case cases[] = {
        {"stamp of another version",
         [](const QString& f) { write(f + "/media.stamp", "tavix-dev-media 1\n"); }},
        {"film missing", [](const QString& f) { QFile::remove(f + "/film.mp4"); }},
        {"segment missing", [](const QString& f) { QFile::remove(f + "/live/seg1.ts"); }},
        {"index naming a file outside the folder",
         [](const QString& f) { write(f + "/live/index.m3u8", "#EXTINF:2.0,\n../film.mp4\n"); }},
        {"index without segments", [](const QString& f) { write(f + "/live/index.m3u8", "#EXTM3U\n"); }},
    };
    // A new folder and a new TestMedia for each case, so no damage carries over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        writeSet(folder.path(), kIndex);
        c.spoil(folder.path());
        TestMedia media;
        media.prepare({.folder = folder.path(), .useFfmpeg = true, .ffmpeg = folder.filePath("no-ffmpeg")});
        EXPECT_FALSE(media.isEncoded());
        // The reason is kept for the caller, as falling back to placeholders is otherwise silent.
        EXPECT_FALSE(media.problem().isEmpty());
        // Placeholders, not the spoilt files.
        EXPECT_NE(media.film(), QByteArray("film body"));
        EXPECT_FALSE(media.liveSegments().isEmpty());
    }
}

// Two processes preparing one folder: the one that finds it being encoded
// waits for the encoder, then reads what it wrote instead of encoding again.
TEST(TestMediaTest, AFolderBeingPreparedElsewhereIsReadOnceItIsDone) {
    QTemporaryDir folder;
    // Stands in for the other process. The name must be the one prepare locks, or prepare would
    // not wait and would find an empty folder.
    QLockFile encoder(folder.filePath(".prepare.lock"));
    ASSERT_TRUE(encoder.tryLock(0));
    // Writes the whole set before letting go of the lock; in the other order prepare could read a
    // half-written folder. The 300 ms leave prepare time to start and meet the lock.
    std::thread finishing([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writeSet(folder.path(), kIndex);
        encoder.unlock();
    });
    TestMedia media;
    // An encoder that cannot run: only the other's files can make this pass.
    media.prepare({.folder = folder.path(), .useFfmpeg = true, .ffmpeg = folder.filePath("no-ffmpeg")});
    // Joined before any ASSERT can return early, because destroying a thread that is still
    // joinable ends the program.
    finishing.join();
    ASSERT_TRUE(media.isEncoded()) << media.problem().toStdString();
    EXPECT_EQ(media.film(), QByteArray("film body"));
}

}  // namespace
}  // namespace tavix
