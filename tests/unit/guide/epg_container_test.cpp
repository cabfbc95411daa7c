// Guide files: telling their kind by the first bytes, and unpacking gzip, xz
// and zip within the size limit; broken, refused and oversized files fail
// with an error instead of giving a partial document.

#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/epg/epg_container.h"
#include "core/epg/epg_decompressor.h"
#include "core/epg/epg_format_error.h"
#include "fakes/compression/compression.h"
#include "guide_test_support.h"

namespace tavix {
namespace {

// Takes ints so that values above 0x7F can be listed without a cast. Zero bytes are kept, since
// each value is appended as a single char and not as part of a C string.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

struct DetectCase {
    const char* name;
    QByteArray start;
    EpgContainer expected;
};

class DetectTable : public testing::TestWithParam<DetectCase> {};

// Compares the names instead of the enum values, so a failure prints readable words.
TEST_P(DetectTable, TellsKindByFirstBytes) {
    const DetectCase& c = GetParam();
    EXPECT_EQ(epgContainerName(detectEpgContainer(c.start)), epgContainerName(c.expected)) << c.name;
}

// A signature counts only when it is complete: five of the six xz bytes, or one of the two gzip
// bytes, give Unknown. For XML a byte order mark and white space are skipped, and then the first
// character must be "<".
INSTANTIATE_TEST_SUITE_P(
    Magic, DetectTable,
    testing::Values(DetectCase{"gzip", bytes({0x1F, 0x8B, 0x08}), EpgContainer::Gzip},
                    DetectCase{"one byte of gzip", bytes({0x1F}), EpgContainer::Unknown},
                    DetectCase{"xz", bytes({0xFD, 0x37, 0x7A, 0x58, 0x5A, 0x00, 0x00}), EpgContainer::Xz},
                    DetectCase{"xz cut short", bytes({0xFD, 0x37, 0x7A, 0x58, 0x5A}), EpgContainer::Unknown},
                    DetectCase{"zip", bytes({0x50, 0x4B, 0x03, 0x04, 0x14}), EpgContainer::Zip},
                    DetectCase{"7-zip", bytes({0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C, 0x00}),
                               EpgContainer::SevenZip},
                    DetectCase{"xml", "<?xml version=\"1.0\"?><tv/>", EpgContainer::Xml},
                    DetectCase{"bom, newline, <", "\xEF\xBB\xBF\n<tv/>", EpgContainer::Xml},
                    DetectCase{"white space then <", " \t\r\n<tv>", EpgContainer::Xml},
                    DetectCase{"html error text", "Not found", EpgContainer::Unknown},
                    DetectCase{"only white space", "  \n", EpgContainer::Unknown},
                    DetectCase{"empty", QByteArray(), EpgContainer::Unknown}));

// The title has a letter that takes two bytes in UTF-8, so the size compared below is a count of
// bytes and not of characters.
const QByteArray kDocument =
    "<?xml version=\"1.0\"?><tv><programme channel=\"c\" start=\"20260105120000\" "
    "stop=\"20260105130000\"><title>Émission</title></programme></tv>";

// Each kind goes through both ways in: the call that returns the whole document and the one that
// hands it on in pieces.
TEST(EpgDecompressor, UnpacksEveryAcceptedKind) {
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"xml", kDocument},
        {"gzip", fakes::gzipCompress(kDocument)},
        {"xz", fakes::xzCompress(kDocument)},
        {"zip", fakes::zipArchive(QStringLiteral("guide.xml"), kDocument)},
    };
    for (const auto& [name, file] : files) {
        EXPECT_EQ(decompressEpgBytes(file), kDocument) << name;
        QByteArray streamed;
        // The return value is the number of unpacked bytes handed to the callback, so it must
        // match the document and not the size of the packed file.
        const qint64 total = EpgDecompressor::stream(
            file, EpgDecompressor::kDefaultMaxBytes,
            [&streamed](const char* data, qsizetype size) { streamed.append(data, size); });
        EXPECT_EQ(streamed, kDocument) << name;
        EXPECT_EQ(total, kDocument.size()) << name;
    }
}

// The document has about 2.9 million bytes. Each piece must fit into kChunkBytes, and the pieces
// put together must give the document without gaps or repeats.
TEST(EpgDecompressor, LargeGuidesArriveInBoundedPieces) {
    QByteArray big;
    for (int i = 0; i < 40000; ++i)
        big += "<programme channel=\"c\" start=\"2026\"><title>Line " + QByteArray::number(i) +
               "</title></programme>";
    qsizetype largest = 0;
    QByteArray streamed;
    EpgDecompressor::stream(fakes::gzipCompress(big), EpgDecompressor::kDefaultMaxBytes,
                            [&](const char* data, qsizetype size) {
                                largest = qMax(largest, size);
                                streamed.append(data, size);
                            });
    EXPECT_EQ(streamed, big);
    EXPECT_LE(largest, EpgDecompressor::kChunkBytes);
}

struct ZipEntry {
    QByteArray name;
    QByteArray data;  // a directory when the name ends in "/"
};

// Write callback for libarchive. The client data is the QByteArray given to archive_write_open,
// and returning the full length reports that everything was taken; a smaller number would mean a
// partial write.
la_ssize_t appendTo(archive*, void* clientData, const void* buffer, size_t length) {
    static_cast<QByteArray*>(clientData)->append(static_cast<const char*>(buffer), qsizetype(length));
    return la_ssize_t(length);
}

// Builds a zip with several entries in the given order, directories included, since the choice of
// file inside the archive depends on that order.
QByteArray zipOf(const std::vector<ZipEntry>& entries) {
    QByteArray out;
    // Freed by its deleter, also when one of the throws below leaves the function.
    std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
    archive* a = writer.get();
    archive_write_set_format_zip(a);
    // Zero turns off libarchive's grouping into fixed blocks, so the output is not padded at the
    // end.
    archive_write_set_bytes_per_block(a, 0);
    if (archive_write_open(a, &out, nullptr, appendTo, nullptr) != ARCHIVE_OK)
        throw std::runtime_error("zip open");
    for (const ZipEntry& e : entries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                       archive_entry_free);
        archive_entry_set_pathname(entry.get(), e.name.constData());
        const bool directory = e.name.endsWith('/');
        archive_entry_set_filetype(entry.get(), directory ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), directory ? 0755 : 0644);
        // The size has to be set before the header is written, because libarchive accepts no more
        // data for an entry than its header declares.
        archive_entry_set_size(entry.get(), directory ? 0 : e.data.size());
        if (archive_write_header(a, entry.get()) != ARCHIVE_OK)
            throw std::runtime_error("zip header");
        if (!directory && !e.data.isEmpty())
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
    }
    // Closing writes the zip's central directory through the callback. It has to happen before the
    // return, because the writer's deleter runs only after the result has been formed.
    archive_write_close(a);
    return out;
}

TEST(EpgDecompressor, ZipGivesFirstXmlFileElseFirstFile) {
    // The directory is skipped, and readme.txt loses although it comes first. EPG.XML wins because
    // the ending is matched without regard to case, and later.xml comes too late.
    EXPECT_EQ(
        decompressEpgBytes(zipOf(
            {{"guide/", {}}, {"readme.txt", "read me"}, {"EPG.XML", kDocument}, {"later.xml", "<tv/>"}})),
        kDocument);
    // With no .xml name in the archive, the first file is taken whatever its ending.
    EXPECT_EQ(decompressEpgBytes(zipOf({{"readme.txt", "read me"}, {"other.txt", "other"}})),
              QByteArray("read me"));
    // The choice goes by name and not by content: an empty .xml file gives an empty document
    // instead of falling back to the next file.
    EXPECT_EQ(decompressEpgBytes(zipOf({{"empty.xml", {}}, {"full.txt", "x"}})), QByteArray());
    try {
        // Directories do not count as files, so an archive made only of them is an error and not
        // an empty document.
        decompressEpgBytes(zipOf({{"guide/", {}}, {"guide/sub/", {}}}));
        ADD_FAILURE() << "no error";
    } catch (const EpgFormatError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("zip archive has no files"));
    }
}

TEST(EpgDecompressor, SevenZipIsRefusedWithItsText) {
    // Only the signature is real and the rest is zeros. The refusal therefore has to come from the
    // first bytes, before anything tries to unpack the file.
    const QByteArray sevenZip =
        bytes({0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C, 0x00, 0x04}) + QByteArray(64, '\0');
    try {
        decompressEpgBytes(sevenZip);
        ADD_FAILURE() << "no error";
    } catch (const EpgFormatError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("7-Zip EPG archives are not supported; use the .zip or .xml.gz variant"));
    }
}

// Each of these files begins like a proper one, so its kind is recognised and the error has to
// come from the unpacking.
TEST(EpgDecompressor, TruncatedOrDamagedArchivesFail) {
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "<programme n=\"" + QByteArray::number(i) + "\"/>";
    const QByteArray gzip = fakes::gzipCompress(big);
    const QByteArray xz = fakes::xzCompress(big);
    QByteArray corrupted = gzip;
    // Changes every seventh byte but leaves the first 20 and the last 20 alone, so the header and
    // the trailer stay whole and only the compressed data is damaged.
    for (qsizetype i = 20; i < corrupted.size() - 20; i += 7)
        corrupted[i] = char(corrupted[i] ^ 0x5A);
    // The last 8 bytes of a gzip file hold its checksum and length. Without them all the data is
    // there, but its end cannot be confirmed, so the file fails too. The first 10 bytes are just
    // the fixed header.
    for (const auto& [name, file] : std::vector<std::pair<const char*, QByteArray>>{
             {"gzip cut in half", gzip.left(gzip.size() / 2)},
             {"gzip without its trailer", gzip.left(gzip.size() - 8)},
             {"gzip header only", gzip.left(10)},
             {"xz cut in half", xz.left(xz.size() / 2)},
             {"zip cut short", fakes::zipArchive(QStringLiteral("g.xml"), big).left(100)},
             {"gzip corrupted", corrupted}}) {
        EXPECT_THROW(decompressEpgBytes(file), EpgFormatError) << name;
    }
}

TEST(EpgDecompressor, UnpackedSizeIsCapped) {
    // A tiny file that expands a thousandfold: the limit stops it, for the
    // plain document too.
    const QByteArray expanding = QByteArray(4 * 1024 * 1024, ' ');
    // One mebibyte against 4 MiB of spaces; written out it is the 1048576 that the error message
    // must name.
    const qint64 cap = 1024 * 1024;
    for (const auto& [name, file] : std::vector<std::pair<const char*, QByteArray>>{
             {"gzip", fakes::gzipCompress(expanding)},
             {"xz", fakes::xzCompress(expanding)},
             {"zip", fakes::zipArchive(QStringLiteral("bomb.xml"), expanding)},
             {"xml", "<tv>" + expanding}}) {
        // The packed files are smaller than the limit, which shows that the limit applies to the
        // unpacked size. The plain document is already over it by itself.
        if (QByteArray(name) != "xml") {
            ASSERT_LT(file.size(), cap) << name;
        }
        // Pieces may reach the callback before the limit is hit, but together they must not exceed
        // it. The error tells the receiver that what it has is incomplete.
        qint64 handedOn = 0;
        try {
            EpgDecompressor::stream(file, cap,
                                    [&handedOn](const char*, qsizetype size) { handedOn += size; });
            ADD_FAILURE() << name << ": no error";
        } catch (const EpgFormatError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("1048576"))) << name;
        }
        EXPECT_LE(handedOn, cap) << name;
        EXPECT_THROW(decompressEpgBytes(file, cap), EpgFormatError) << name;
    }
    // Exactly at the limit is allowed.
    EXPECT_EQ(decompressEpgBytes(fakes::gzipCompress(QByteArray(cap, ' ')), cap).size(), cap);
}

}  // namespace
}  // namespace tavix
