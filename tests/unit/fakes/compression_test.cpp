/*
 * Packs sample data with the gzip, xz and zip helpers, then reads the result back through
 * libarchive and compares it with the input. The round-trip tests walk a shared payload table,
 * hand the packed bytes to one reader function and check its ok flag before they use the other
 * fields. Checks on the leading bytes and on size catch a helper that returns the wrong container
 * or compresses nothing.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <functional>
#include <memory>

#include "fakes/compression/compression.h"

namespace tavix::fakes {
namespace {

struct ReaderFree {
    void operator()(archive* a) const { archive_read_free(a); }
};

// What libarchive's reader finds in a buffer: the first entry's name and bytes.
struct ReadBack {
    bool ok = false;
    int filter = ARCHIVE_FILTER_NONE;
    QString name;
    QByteArray data;
    bool moreEntries = false;
};

// With raw set, the decompressed stream of a gzip or xz file comes back as a single entry, since
// those formats hold no directory of their own; otherwise a zip container is expected. Each early
// return on an error leaves ok false, so callers must test it first.
ReadBack readBack(const QByteArray& bytes, bool raw) {
    ReadBack result;
    std::unique_ptr<archive, ReaderFree> reader(archive_read_new());
    archive* a = reader.get();
    archive_read_support_filter_all(a);
    if (raw) {
        archive_read_support_format_raw(a);
        // The raw reader wants at least one byte; an empty stream is its own format.
        archive_read_support_format_empty(a);
    } else {
        archive_read_support_format_zip(a);
    }
    if (archive_read_open_memory(a, bytes.constData(), size_t(bytes.size())) != ARCHIVE_OK) {
        return result;
    }
    archive_entry* entry = nullptr;
    const int header = archive_read_next_header(a, &entry);
    // A packed empty payload yields no entry at all, so end of file at the first header is a
    // success here. For a zip the same result falls through to the next check and counts as a
    // failure.
    if (header == ARCHIVE_EOF && raw) {
        result.filter = archive_filter_code(a, 0);
        result.ok = true;
        return result;
    }
    if (header != ARCHIVE_OK) {
        return result;
    }
    result.name = QString::fromUtf8(archive_entry_pathname_utf8(entry));
    char buffer[8192];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, buffer, sizeof buffer);
        if (n < 0) {
            return result;
        }
        if (n == 0) {
            break;
        }
        result.data.append(buffer, qsizetype(n));
    }
    result.filter = archive_filter_code(a, 0);
    // The entry's bytes are used up by now, so another header here means a second entry. The name
    // was copied earlier because libarchive reuses the entry object.
    result.moreEntries = archive_read_next_header(a, &entry) == ARCHIVE_OK;
    result.ok = true;
    return result;
}

QByteArray sampleXml() {
    return QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv><channel id=\"a.fr\"><display-name>Chaîne "
        "Été</display-name></channel></tv>\n");
}

// The fixed seed gives the same bytes on each run. Among 70,000 draws from 256 values, about 273
// zeros are to be expected, which would expose code that stops at a zero byte.
QByteArray randomBytes(int size) {
    QByteArray out(size, Qt::Uninitialized);
    QRandomGenerator rng(42);
    for (char& c : out) {
        c = char(rng.bounded(256));
    }
    return out;
}

struct Payload {
    const char* label;
    QByteArray data;
};

const std::vector<Payload>& payloads() {
    static const std::vector<Payload> all = {
        {"empty", QByteArray()},
        {"xml text", sampleXml()},
        {"binary with zero bytes", randomBytes(70'000)},
        // Larger than every internal buffer, so the writer calls back many times.
        {"repetitive 3 MB", sampleXml().repeated(3'000'000 / sampleXml().size())},
    };
    return all;
}

TEST(CompressionTest, GzipRoundTripsAndStartsWithItsMagic) {
    for (const Payload& p : payloads()) {
        SCOPED_TRACE(p.label);
        const QByteArray packed = gzipCompress(p.data);
        ASSERT_GE(packed.size(), 2);
        EXPECT_EQ(quint8(packed[0]), 0x1f);
        EXPECT_EQ(quint8(packed[1]), 0x8b);
        const ReadBack back = readBack(packed, true);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.filter, ARCHIVE_FILTER_GZIP);
        EXPECT_EQ(back.data, p.data);
    }
}

TEST(CompressionTest, XzRoundTripsAndStartsWithItsMagic) {
    for (const Payload& p : payloads()) {
        SCOPED_TRACE(p.label);
        const QByteArray packed = xzCompress(p.data);
        // The literal is split because 7 would otherwise be read as part of the hex escape, and
        // the length 6 is given because the signature ends in a zero byte.
        ASSERT_TRUE(
            packed.startsWith(QByteArray("\xFD"
                                         "7zXZ\x00",
                                         6)));
        const ReadBack back = readBack(packed, true);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.filter, ARCHIVE_FILTER_XZ);
        EXPECT_EQ(back.data, p.data);
    }
}

TEST(CompressionTest, ZipHoldsOneNamedEntry) {
    for (const Payload& p : payloads()) {
        SCOPED_TRACE(p.label);
        const QByteArray packed = zipArchive(QStringLiteral("guide.xml"), p.data);
        ASSERT_TRUE(packed.startsWith("PK\x03\x04"));
        const ReadBack back = readBack(packed, false);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(back.name, QStringLiteral("guide.xml"));
        EXPECT_EQ(back.data, p.data);
        EXPECT_FALSE(back.moreEntries);
    }
}

TEST(CompressionTest, ZipKeepsANonAsciiEntryName) {
    const ReadBack back = readBack(zipArchive(QStringLiteral("guía é.xml"), sampleXml()), false);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.name, QStringLiteral("guía é.xml"));
}

TEST(CompressionTest, CompressedFormsDifferFromTheirInput) {
    // A helper that handed its input back would pass a careless round trip.
    const QByteArray text = sampleXml().repeated(100);
    EXPECT_LT(gzipCompress(text).size(), text.size());
    EXPECT_LT(xzCompress(text).size(), text.size());
    EXPECT_NE(zipArchive(QStringLiteral("a"), text), text);
}

}  // namespace
}  // namespace tavix::fakes
