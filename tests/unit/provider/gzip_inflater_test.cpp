// Unpacking a gzip body in the pieces it arrives in: the same bytes whatever
// the cut, and every way the data can be damaged or cut short is an error.
#include <gtest/gtest.h>

#include "base/compression/gzip_inflater.h"
#include "fakes/compression/compression.h"

namespace tavix {
namespace {

// Feeds the data piece by piece and collects the output; the last piece may be shorter, so 10
// bytes in pieces of 7 go in as 7 and 3. `pieceSize` must be positive or the loop does not
// advance. Empty input feeds nothing and only reaches finish(). A GzipError passes through to the
// caller.
QByteArray inflateInPieces(const QByteArray& packed, qsizetype pieceSize) {
    QByteArray out;
    GzipInflater inflater([&out](QByteArrayView piece) { out.append(piece.data(), piece.size()); });
    for (qsizetype at = 0; at < packed.size(); at += pieceSize)
        inflater.feed(QByteArrayView(packed).sliced(at, qMin(pieceSize, packed.size() - at)));
    inflater.finish();
    return out;
}

QByteArray sampleDocument() {
    QByteArray text;
    // The channel numbers jump about (0, 7919, 15838, and 2944 at i = 13), so the text does not
    // just repeat one line. The largest product, about 317 million, still fits an int.
    for (int i = 0; i < 40000; ++i)
        text += "#EXTINF:-1,Channel " + QByteArray::number(i * 7919 % 100003) + "\nhttp://x/" +
                QByteArray::number(i) + "\n";
    return text;
}

TEST(GzipInflater, AnyCutOfThePiecesGivesTheDocument) {
    const QByteArray document = sampleDocument();
    const QByteArray packed = fakes::gzipCompress(document);
    // From one byte at a time up to the whole input in a single piece.
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(7), qsizetype(4096), packed.size()}) {
        SCOPED_TRACE(pieceSize);
        EXPECT_EQ(inflateInPieces(packed, pieceSize), document);
    }
    // Members one after another read as one document.
    const QByteArray second("#EXTINF:-1,After\nhttp://x/after\n");
    // Pieces of 1000 bytes are cut without regard to where the first member ends, so one piece can
    // hold the end of one and the start of the next.
    EXPECT_EQ(inflateInPieces(packed + fakes::gzipCompress(second), 1000), document + second);
    EXPECT_EQ(inflateInPieces(fakes::gzipCompress(QByteArray()), 3), QByteArray());
}

TEST(GzipInflater, DamagedOrCutDataIsAnError) {
    const QByteArray packed = fakes::gzipCompress(sampleDocument());
    QByteArray wrongCrc = packed;
    // The last eight bytes are the CRC-32 followed by the length, four bytes each, so the sixth
    // from the end lies within the CRC.
    wrongCrc[wrongCrc.size() - 6] = char(wrongCrc[wrongCrc.size() - 6] ^ 0x55);
    QByteArray damaged = packed;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0xFF);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;  // part of the error
    };
    // The offsets follow the gzip layout: a 10-byte header when there are no optional fields, and
    // an 8-byte trailer. Empty input is an error here, while a member with empty content is valid.
    const Case cases[] = {
        {"cut in half", packed.left(packed.size() / 2), "cut short"},
        {"without its trailer", packed.left(packed.size() - 8), "cut short"},
        {"header only", packed.left(10), "cut short"},
        {"wrong CRC-32", wrongCrc, "damaged gzip data"},
        {"damaged in the middle", damaged, "damaged gzip data"},
        {"not gzip at all", QByteArray("#EXTM3U\n#EXTINF:-1,A\nhttp://x/1\n"), "not gzip data"},
        {"nothing", QByteArray(), "not gzip data"},
        {"garbage after a member", packed + "trailing", "damaged gzip data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces of 5 bytes split even the header, so an error must be recognised across pieces
        // too.
        for (const qsizetype pieceSize : {qsizetype(5), qsizetype(65536)}) {
            try {
                inflateInPieces(c.bytes, pieceSize);
                // Reached only if neither feed() nor finish() threw.
                ADD_FAILURE() << "no error";
            } catch (const GzipError& error) {
                EXPECT_TRUE(QByteArray(error.what()).contains(c.message)) << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace tavix
