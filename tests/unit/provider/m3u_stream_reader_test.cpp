// A playlist read in pieces, as a download delivers it, reads exactly like the
// whole text, wherever the pieces are cut, and holds only its current lines.
#include <gtest/gtest.h>

#include <QStringEncoder>

#include "core/m3u/m3u_parser.h"
#include "core/m3u/m3u_stream_reader.h"

namespace tavix {
namespace {

// Gathers what one read in pieces gave: the entries in callback order, the warnings, and the
// largest heldBytes() sampled after a feed.
struct PiecewiseRead {
    QList<M3UEntry> entries;
    ParseWarnings warnings;
    qsizetype mostHeld = 0;
};

// Cuts the playlist into pieces of pieceSize bytes, the last one shorter when the size does not
// divide evenly. pieceSize must be above zero, or the loop never advances. An empty playlist is
// not fed at all and goes straight to finish().
PiecewiseRead readInPieces(const QByteArray& playlist, qsizetype pieceSize) {
    PiecewiseRead read;
    // The callback writes into read by reference, so read is declared before the reader and
    // outlives it.
    M3uStreamReader reader(2026, read.warnings,
                           [&read](M3UEntry&& entry) { read.entries.append(std::move(entry)); });
    for (qsizetype at = 0; at < playlist.size(); at += pieceSize) {
        reader.feed(QByteArrayView(playlist).sliced(at, qMin(pieceSize, playlist.size() - at)));
        read.mostHeld = qMax(read.mostHeld, reader.heldBytes());
    }
    // A last line without a line end is known to be complete only here; the main fixture ends in
    // such an address.
    reader.finish();
    return read;
}

QByteArray encodedWithBom(const QString& text, QStringConverter::Encoding encoding) {
    QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
    return QByteArray(encode(text));
}

TEST(M3uStreamReader, AnyCutOfThePiecesReadsLikeTheWholeText) {
    const QString text = QStringLiteral(
        "#EXTM3U x-tvg-url=\"http://guide\"\r\n"
        "#EXTINF:-1 tvg-id=\"caf\u00E9\" tvg-logo=\"file:///etc/x\" group-title=\"Caf\u00E9s\",Caf\u00E9 "
        "\u00DCber HD\r\n"
        "http://x/1\r\n"
        "#EXTINF:-1 group-title=\"Films\",Le Film 2019\n"
        "#EXTVLCOPT:http-user-agent=x\n"
        "http://x/2.mkv\n"
        "#EXTINF:-1,No address\r"
        "#EXTINF:-1 group-title=\"Series\",Show S01E02\r"
        "  http://x/3  \r"
        "#EXTINF:-1,Local\nfile:///etc/passwd\n"
        "#EXTINF:-1,\u65E5\u672C\u8A9E \U0001F4FA\nhttp://x/4\n"
        "#EXTINF:-1,Last without a line end\nhttp://x/5");
    // The leading newline closes the last address of the text, which would otherwise run on into
    // this info line.
    const QByteArray longAddress = "\n#EXTINF:-1,Too long\nhttp://x/" + QByteArray(20000, 'a') + "\n";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with a BOM", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-8 with an over-long address", text.toUtf8() + longAddress},
        {"invalid UTF-8", "#EXTINF:-1,Caf\xE9 \xF0\x9F\nhttp://x/1\n#EXTINF:-1,\xC3\nhttp://x/2\r\n"},
        {"UTF-16 LE", encodedWithBom(text, QStringConverter::Utf16LE)},
        {"UTF-16 BE", encodedWithBom(text, QStringConverter::Utf16BE)},
        {"UTF-32 LE", encodedWithBom(text, QStringConverter::Utf32LE)},
        {"UTF-32 BE", encodedWithBom(text, QStringConverter::Utf32BE)},
        {"shorter than a byte-order mark", "ab"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseWarnings wholeWarnings;
        const QList<M3UEntry> whole = M3UParser::parse(QByteArrayView(c.bytes), 2026, &wholeWarnings);
        // The small sizes cut inside a CRLF pair, a UTF-8 sequence, a UTF-16 or UTF-32 unit and
        // the byte-order mark. 4096 takes each case except the over-long one in a single piece.
        for (const qsizetype pieceSize : {1, 2, 3, 5, 7, 64, 4096}) {
            SCOPED_TRACE(pieceSize);
            const PiecewiseRead read = readInPieces(c.bytes, pieceSize);
            EXPECT_EQ(read.entries, whole);
            EXPECT_EQ(read.warnings.longAddresses, wholeWarnings.longAddresses);
            EXPECT_EQ(read.warnings.unsafeStreams, wholeWarnings.unsafeStreams);
            EXPECT_EQ(read.warnings.unsafeImages, wholeWarnings.unsafeImages);
            EXPECT_EQ(read.warnings.cutTexts, wholeWarnings.cutTexts);
        }
    }
    // The fixture is not trivially empty.
    EXPECT_EQ(M3UParser::parse(QByteArrayView(text.toUtf8()), 2026).size(), 5);
}

TEST(M3uStreamReader, HoldsOnlyTheLinesInHandNeverThePlaylist) {
    QByteArray playlist("#EXTM3U\n");
    for (int i = 0; i < 20000; ++i)
        playlist += "#EXTINF:-1 tvg-id=\"c" + QByteArray::number(i) + "\" group-title=\"G" +
                    QByteArray::number(i % 9) + "\",Channel " + QByteArray::number(i) + "\nhttp://x/" +
                    QByteArray::number(i) + ".ts\n";
    ASSERT_GT(playlist.size(), 1024 * 1024);
    // Pieces of 65536 bytes are far above the 1024 allowed below, so a reader that kept even one
    // whole piece after a feed would fail.
    const PiecewiseRead read = readInPieces(playlist, 64 * 1024);
    EXPECT_EQ(read.entries.size(), 20000);
    // One info line and one cut line at most: a few hundred bytes.
    EXPECT_LT(read.mostHeld, 1024);
}

}  // namespace
}  // namespace tavix
