// The guide goes from the network to a file and from the file to the reader
// in pieces: these cases check that nothing is lost or let through on the way.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/epg/epg_decompressor.h"
#include "core/epg/epg_format_error.h"
#include "fakes/compression/compression.h"
#include "fakes/guide/xmltv_generator.h"
#include "file_modes.h"
#include "guide_test_support.h"
#include "message_capture.h"
#include "refresh_test_support.h"

namespace tavix {
namespace {

using fakes::Compression;
using test::MessageCapture;
using test::RefreshFixture;

using test::kGuideSource;

// Checks the path of a guide from the simulated panel through a spooled file to the stored rows.
// The first cases write packed or damaged documents to disk themselves and unpack them in bounded
// pieces, without a refresh. The later ones set a generated guide on the panel, run a refresh
// through the fixture, then look at rows, mark, spool folder and console. Hooks and limits are
// handed to the service before the refresh that relies on them. Generated guides have three
// channels, so the row count expected is three times the number passed in.
QByteArray guide(int programmes) {
    fakes::XmltvGuideSpec spec;
    spec.channels = 3;
    spec.programmesPerChannel = programmes;
    return fakes::XmltvGenerator::generate(spec);
}

// Joins the pieces in the order the callback gets them, so a lost, repeated or swapped piece makes
// the result differ from the source. The limit counts unpacked bytes: a small gzip file still
// throws when the limit is one byte below the size of its XML.
QByteArray unpackFile(const QString& path, qint64 limit = EpgDecompressor::kDefaultMaxBytes) {
    QByteArray document;
    EpgDecompressor::streamFile(path, limit, [&document](const char* data, qsizetype size) {
        EXPECT_LE(size, EpgDecompressor::kChunkBytes);
        document.append(data, size);
    });
    return document;
}

TEST(GuideFile, EveryContainerUnpacksFromDiskAsFromMemory) {
    const QByteArray xml = guide(700);
    // With fewer bytes than this, a document could pass in one or two pieces and the joining would
    // hardly be tested.
    ASSERT_GT(xml.size(), EpgDecompressor::kChunkBytes * 2);
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"plain", xml},
        {"gzip", fakes::gzipCompress(xml)},
        {"xz", fakes::xzCompress(xml)},
        {"zip", fakes::zipArchive(QStringLiteral("guide.xml"), xml)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.file);
        // Closing flushes what QFile still buffers; the path is opened again on the next line and
        // must show the whole file.
        out.close();
        EXPECT_TRUE(unpackFile(path) == xml);
        EXPECT_TRUE(decompressEpgBytes(c.file) == xml);
        // The limit holds on disk too.
        EXPECT_THROW(unpackFile(path, xml.size() - 1), EpgFormatError);
    }
}

TEST(GuideFile, ABrokenOrMissingFileFailsAsAFormatError) {
    QTemporaryDir folder;
    const QByteArray gzip = fakes::gzipCompress(guide(400));
    const QString truncated = folder.filePath(QStringLiteral("cut.gz"));
    QFile out(truncated);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Half of the stream keeps the gzip header, so the container is still recognisable and the
    // data runs out in the middle.
    out.write(gzip.left(gzip.size() / 2));
    out.close();
    EXPECT_THROW(unpackFile(truncated), EpgFormatError);
    EXPECT_THROW(unpackFile(folder.filePath(QStringLiteral("absent.xml"))), EpgFormatError);
}

TEST(GuideDownload, AGuideIsStoredWhateverItsPackingAndSize) {
    for (const Compression packing :
         {Compression::None, Compression::Gzip, Compression::Xz, Compression::Zip}) {
        SCOPED_TRACE(int(packing));
        RefreshFixture f;
        f.giveCredentials(kGuideSource);
        // Several hundred KiB of XML: many pieces on the way in.
        f.m_panel.setGuide(guide(1500), packing);
        f.refresh(kGuideSource);
        // 3 channels x 1500 programmes = 4500 rows, the same for each packing.
        EXPECT_EQ(f.stored(kGuideSource).size(), 4500);
        EXPECT_TRUE(f.mark(kGuideSource));
    }
}

TEST(GuideDownload, TheDownloadGoesToTheAppsOwnPrivateFolderAndLeftoversGoAtTheNextStart) {
    // Under 022 a file created with the usual 0666 becomes 0644 and a folder 0755. The 0700 and
    // 0600 expected below therefore cannot come from the umask alone.
    const test::Umask umask(022);
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    f.m_panel.setGuide(guide(20), Compression::Gzip);
    const QDir spool(f.spoolFolder());
    // What a run killed in the middle of a refresh leaves behind.
    ASSERT_TRUE(QDir().mkpath(spool.path()));
    QFile leftover(spool.filePath(QStringLiteral("tavix-guide-AbC123")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("<tv>half a guide");
    leftover.close();
    // The shared folder may already hold matching files from other runs, so the listing is
    // compared before and after instead of being expected empty.
    const QStringList sharedBefore =
        QDir::temp().entryList({QStringLiteral("tavix-guide-*")}, QDir::Files | QDir::Hidden);

    QStringList seenWhileParsing;
    unsigned fileMode = 0;
    f.service([&](LocalEpgRefreshService::Dependencies& deps) {
        // The download exists only during the refresh, so its name and mode have to be read from
        // this hook, between the fetch and the parse.
        deps.beforeParse = [&](const QString&) {
            seenWhileParsing = spool.entryList(QDir::Files | QDir::Hidden);
            if (!seenWhileParsing.isEmpty())
                fileMode = test::modeOf(spool.filePath(seenWhileParsing.first()));
        };
    });
    // Checked before the refresh, which ties the removal to the start of the service and not to
    // the clean-up after a download.
    EXPECT_FALSE(QFile::exists(leftover.fileName())) << "the leftover is removed when the service starts";
    EXPECT_EQ(test::modeOf(spool.path()), 0700u);

    f.refresh(kGuideSource);
    EXPECT_EQ(f.stored(kGuideSource).size(), 60);
    ASSERT_EQ(seenWhileParsing.size(), 1);
    EXPECT_TRUE(seenWhileParsing.first().startsWith(QLatin1String("tavix-guide-")));
    EXPECT_EQ(fileMode, 0600u);
    EXPECT_TRUE(spool.entryList(QDir::Files | QDir::Hidden).isEmpty()) << "the download is removed once read";
    EXPECT_EQ(QDir::temp().entryList({QStringLiteral("tavix-guide-*")}, QDir::Files | QDir::Hidden),
              sharedBefore)
        << "nothing is put in the shared temporary folder";
}

TEST(GuideDownload, ADownloadLargerThanTheLimitIsStoppedAndNothingIsWritten) {
    RefreshFixture f;
    f.giveCredentials(kGuideSource);
    // 64 x 1024 = 65536, the figure looked for in the console line below.
    f.service([](LocalEpgRefreshService::Dependencies& deps) { deps.maxUnpackedBytes = 64 * 1024; });
    // Plain XML: the download itself passes the limit.
    f.m_panel.setGuide(guide(2000));
    MessageCapture console;
    f.refresh(kGuideSource);
    EXPECT_TRUE(f.stored(kGuideSource).isEmpty());
    EXPECT_FALSE(f.mark(kGuideSource));
    EXPECT_EQ(console.linesWith(QStringLiteral("src-1: XMLTV fetch failed: ")).size(), 1)
        << console.joined().toStdString();
    EXPECT_EQ(console.linesWith(QStringLiteral("exceeds the limit of 65536 bytes")).size(), 1)
        << console.joined().toStdString();
    // The panel's password is not in the line.
    EXPECT_EQ(console.linesWith(QStringLiteral("p&ss")).size(), 0);
    // An ampersand is written %26 inside a URL query, so both the plain and the encoded spelling
    // are searched for.
    EXPECT_EQ(console.linesWith(QStringLiteral("p%26ss")).size(), 0);
}

}  // namespace
}  // namespace tavix
