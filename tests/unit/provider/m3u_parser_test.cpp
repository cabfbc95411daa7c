/*
 * Follows a playlist from raw text to table rows. The first tests cover M3UParser: decoding and
 * line ends, limits on texts and addresses, the pairing of #EXTINF lines with addresses,
 * attributes, and telling series, films and live channels apart. The later ones hand such entries
 * to M3uV3Parser, which drops repeated channels and produces channel, link and category rows,
 * either directly or on a worker. Entries are compared by value, so two ways of reading the same
 * playlist can be checked against each other.
 */
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/m3u/m3u_parser.h"
#include "core/m3u/m3u_v3_parser.h"
#include "core/sync/category_identity.h"
#include "wait_for.h"

namespace tavix {
namespace {

// Literals are taken as UTF-8, which the accented group names in the tests rely on.
QList<M3UEntry> parse(const char* text) {
    return M3UParser::parse(QString::fromUtf8(text), 2026);
}

// The same playlist in every line-end style and encoding the reader takes.
TEST(M3UParser, LineEndsAndEncodingsGiveTheSameEntries) {
    const QString lines[] = {
        QStringLiteral("#EXTM3U"),
        QStringLiteral("#EXTINF:-1 tvg-id=\"cafe\" group-title=\"Caf\u00E9s\",Caf\u00E9 \u00DCber HD"),
        QStringLiteral("http://x/1"),
        QStringLiteral("#EXTINF:-1 group-title=\"Films\",Le Film 2019"),
        QStringLiteral("#EXTVLCOPT:http-user-agent=x"),
        QStringLiteral("http://x/2.mkv"),
    };
    auto joined = [&](const QString& end) {
        QString text;
        for (const QString& line : lines)
            text += line + end;
        return text;
    };
    const QList<M3UEntry> expected = M3UParser::parse(QStringView(joined(QStringLiteral("\n"))), 2026);
    // The reference result is checked first: two empty lists would compare equal and every case
    // below would pass.
    ASSERT_EQ(expected.size(), 2);
    ASSERT_EQ(expected[0].rawName, QStringLiteral("Caf\u00E9 \u00DCber HD"));

    auto encoded = [](const QString& text, QStringConverter::Encoding encoding) {
        // The encoder writes no byte order mark unless asked to, and the UTF-16 and UTF-32 cases
        // are meant to start with one.
        QStringEncoder encode(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encode(text));
    };
    QString mixed;
    // One ending for each of the six lines, so all three styles occur within a single playlist.
    const char* ends[] = {"\n", "\r\n", "\r", "\r\n", "\n", "\r"};
    for (int i = 0; i < 6; ++i)
        mixed += lines[i] + QLatin1String(ends[i]);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"LF", joined("\n").toUtf8()},
        {"CRLF", joined("\r\n").toUtf8()},
        {"CR alone", joined("\r").toUtf8()},
        {"mixed", mixed.toUtf8()},
        {"UTF-8 with a BOM", "\xEF\xBB\xBF" + joined("\r\n").toUtf8()},
        {"UTF-16 LE with a BOM", encoded(joined("\r\n"), QStringConverter::Utf16LE)},
        {"UTF-16 BE with a BOM", encoded(joined("\r"), QStringConverter::Utf16BE)},
        {"UTF-32 LE with a BOM", encoded(joined("\n"), QStringConverter::Utf32LE)},
        {"UTF-32 BE with a BOM", encoded(joined("\n"), QStringConverter::Utf32BE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(M3UParser::parse(QByteArrayView(c.bytes), 2026), expected);
    }
    // Other bytes are read as UTF-8, an invalid sequence as U+FFFD.
    const QList<M3UEntry> latin1 = M3UParser::parse(QByteArrayView("#EXTINF:-1,Caf\xE9\nhttp://x/1\n"), 2026);
    ASSERT_EQ(latin1.size(), 1);
    // 0xE9 opens a three-byte UTF-8 sequence, but a line feed follows. Only that byte is replaced,
    // and the line still ends where it should.
    EXPECT_EQ(latin1[0].rawName, QStringLiteral("Caf\uFFFD"));
}

// A stream address that is too long or of a refused kind costs the whole entry; a logo with the
// same problem is only emptied and its entry stays.
TEST(M3UParser, TextsAreBoundedAndUnsafeAddressesDropped) {
    const QByteArray longName(3000, 'N');
    const QByteArray longAccented = QString(700, QChar(0x00E9)).toUtf8();  // 1400 bytes
    const QByteArray longAddress = "http://x/" + QByteArray(9000, 'a');
    const QByteArray playlist =
        "#EXTM3U\n"
        "#EXTINF:-1," +
        longName +
        "\nhttp://x/1\n"
        "#EXTINF:-1 group-title=\"" +
        longAccented + "\"," + longAccented +
        "\nhttp://x/2\n"
        "#EXTINF:-1,Too long\n" +
        longAddress +
        "\n"
        "#EXTINF:-1,Local file\nfile:///etc/passwd\n"
        "#EXTINF:-1,Script\njavascript:alert(1)\n"
        "#EXTINF:-1,Path\n/home/user/.ssh/id_rsa\n"
        "#EXTINF:-1 tvg-logo=\"javascript:alert(1)\",Bad logo\nrtmp://x/live\n"
        "#EXTINF:-1 tvg-logo=\"file:///etc/passwd\",File logo\nUDP://239.0.0.1:1234\n"
        "#EXTINF:-1 tvg-logo=\"https://img/" +
        QByteArray(9000, 'l') +
        "\",Long logo\nhttps://x/5\n"
        "#EXTINF:-1 tvg-logo=\"https://img/ok.png\",Good\nhttps://x/6\n";
    ParseWarnings warnings;
    const QList<M3UEntry> entries = M3UParser::parse(QByteArrayView(playlist), 2026, &warnings);
    QStringList urls;
    for (const M3UEntry& entry : entries)
        urls << entry.streamUrl;
    // Of ten entries, six remain. The capital UDP scheme is accepted and the address keeps its
    // spelling.
    EXPECT_EQ(urls, (QStringList{"http://x/1", "http://x/2", "rtmp://x/live", "UDP://239.0.0.1:1234",
                                 "https://x/5", "https://x/6"}));
    ASSERT_EQ(entries.size(), 6);
    // The limit is 1024 bytes of UTF-8, not characters: 3000 letters N are cut to 1024, and 700
    // accented letters of two bytes each to 512.
    EXPECT_EQ(entries[0].rawName, QString::fromLatin1(longName.left(1024)));
    // Cut between characters, never inside one.
    EXPECT_EQ(entries[1].rawName, QString(512, QChar(0x00E9)));
    EXPECT_EQ(entries[1].groupTitle, QString(512, QChar(0x00E9)));
    EXPECT_TRUE(entries[2].logo.isEmpty());
    EXPECT_TRUE(entries[3].logo.isEmpty());
    EXPECT_TRUE(entries[4].logo.isEmpty());
    EXPECT_EQ(entries[5].logo, QStringLiteral("https://img/ok.png"));
    // The three cuts are the long name, the accented name and the accented group. The two long
    // addresses are one stream and one logo. The unsafe streams are the file, script and path
    // entries, and the unsafe images the script and file logos.
    EXPECT_EQ(warnings.cutTexts, 3);
    EXPECT_EQ(warnings.longAddresses, 2);
    EXPECT_EQ(warnings.unsafeStreams, 3);
    EXPECT_EQ(warnings.unsafeImages, 2);
}

TEST(M3UParser, LineGrammar) {
    struct Case {
        const char* playlist;
        QStringList names;
        QStringList urls;
    };
    // An address takes the nearest #EXTINF before it, so "First" is lost to "Second" and an
    // address with none is skipped. Other # lines in between change nothing. The name is what
    // follows the last comma, so "Movie, The" becomes "The"; without a comma `tvg-name` is used,
    // and an entry left without any name is dropped. The final line needs no line end.
    const Case cases[] = {
        {"#EXTM3U\n#EXTINF:-1 tvg-id=\"a\" group-title=\"News\",CNN HD\nhttp://x/1\n",
         {"CNN HD"},
         {"http://x/1"}},
        {"\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,One\r\nhttp://x/1\r\n", {"One"}, {"http://x/1"}},
        {"#EXTINF:-1,One\n#EXTVLCOPT:foo\nhttp://x/1\n", {"One"}, {"http://x/1"}},
        {"#EXTINF:-1,First\n#EXTINF:-1,Second\nhttp://x/2\n", {"Second"}, {"http://x/2"}},
        {"http://x/orphan\n#EXTINF:-1,A\nhttp://x/a", {"A"}, {"http://x/a"}},
        {"#EXTINF:-1,Movie, The\nhttp://x/1\n", {"The"}, {"http://x/1"}},
        {"#EXTINF:-1 tvg-name=\"Named\"\nhttp://x/1\n#EXTINF:-1 tvg-id=\"z\"\nhttp://x/2\n",
         {"Named"},
         {"http://x/1"}},
        {"#EXTINF:-1,   \nhttp://x/1\n", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const auto entries = parse(c.playlist);
        QStringList names;
        QStringList urls;
        for (const auto& e : entries) {
            names << e.rawName;
            urls << e.streamUrl;
        }
        EXPECT_EQ(names, c.names) << c.playlist;
        EXPECT_EQ(urls, c.urls) << c.playlist;
    }
}

TEST(M3UParser, Attributes) {
    const auto entries = parse(
        "#EXTINF:-1 tvg-logo=\"http://l/1.png\" tvg-id=\"first\" x-odd='q' group-title=\"A, B\" "
        "tvg-id=\"second\",Name group-title=\"Late\"\nhttp://x/1\n");
    // The comma inside the quoted group and the unknown single-quoted attribute must not upset the
    // attributes around them.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].tvgId, QStringLiteral("second"));     // a later attribute replaces an earlier one
    EXPECT_EQ(entries[0].groupTitle, QStringLiteral("Late"));  // attributes in the title part count too
    EXPECT_EQ(entries[0].logo, QStringLiteral("http://l/1.png"));
    // An attribute found in the title part is applied, but its text also stays in the name.
    EXPECT_EQ(entries[0].rawName, QStringLiteral("Name group-title=\"Late\""));
}

TEST(M3UParser, TypeDetection) {
    struct Case {
        const char* group;
        const char* name;
        const char* type;
    };
    // The group's wording can decide the type, and a season and episode mark in the name makes a
    // series even under "Sports". The mark needs a title before it, so a bare "S01E02" stays live,
    // and "S123E1" with its three-digit season is not taken as one.
    const Case cases[] = {
        {"Séries VF", "Anything", "series"},
        {"Films", "Anything", "movie"},
        {"Sports", "Show S01E02", "series"},
        {"Sports", "Show s1 e2 extra", "series"},
        {"Sports", "S01E02", "live"},
        {"Sports", "Show S123E1", "live"},
        {"TV Shows", "x", "series"},
        {"VOD", "x", "movie"},
        {"News", "CNN", "live"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(M3UParser::detectType(QString::fromUtf8(c.group), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.type))
            << c.group << " / " << c.name;
    }
    // The title is what precedes the mark, without trailing spaces; "S02 E10" gives 2 and 10, and
    // the text after it is dropped.
    EXPECT_EQ(M3UParser::parseSeriesInfo(QStringLiteral("My Show  S02 E10 Title")),
              (SeriesInfo{QStringLiteral("My Show"), 2, 10}));
    // Without a mark the result is a default SeriesInfo, not the name with zeros added by the
    // caller.
    EXPECT_EQ(M3UParser::parseSeriesInfo(QStringLiteral("Plain")), SeriesInfo{});
}

TEST(M3uV3Parser, RowsKeysAndCategories) {
    const auto entries = parse(
        "#EXTM3U\n"
        "#EXTINF:-1 tvg-id=\"cnn\" group-title=\"Sport\",CNN FHD\nhttp://x/1\n"
        "#EXTINF:-1 tvg-id=\"cnn\" group-title=\"Sport\",CNN copy\nhttp://x/2\n"
        "#EXTINF:-1 group-title=\"sport \",Other\nhttp://x/3\n"
        "#EXTINF:-1,No group\nhttp://x/4\n"
        "#EXTINF:-1,No group again\nhttp://x/4\n"
        "#EXTINF:-1 group-title=\"Films\" tvg-logo=\"http://l/1\",Le Film 2019 FHD\nhttp://x/5\n");
    const auto r = M3uV3Parser::parseV3(entries, QStringLiteral("src"));
    // Six entries give four channels. The second "cnn" repeats a `tvg-id`, and "No group again"
    // repeats an address, which serves as the key when there is no `tvg-id`; in both cases the
    // first entry stays.
    ASSERT_EQ(qsizetype(r.channels.size()), 4);
    ASSERT_EQ(qsizetype(r.links.size()), 4);
    // Categories are kept per spelling of the group: "Sport" and "sport " are two rows with the
    // same id but their own display order.
    ASSERT_EQ(qsizetype(r.categories.size()), 4);

    EXPECT_EQ(r.categories[0].id.value(), r.categories[1].id.value());  // Sport / "sport "
    EXPECT_EQ(r.categories[0].displayOrder.value(), 0);
    EXPECT_EQ(r.categories[1].displayOrder.value(), 1);
    EXPECT_EQ(r.categories[2].name.value(), QStringLiteral("Uncategorized"));
    EXPECT_EQ(r.categories[3].type.value(), QStringLiteral("movie"));
    EXPECT_EQ(r.categories[3].displayOrder.value(), 0);  // orders run per type

    const auto& cnn = r.channels[0];
    EXPECT_EQ(cnn.sourceLocalRef.value(), QStringLiteral("cnn"));
    EXPECT_EQ(cnn.quality.value(), QStringLiteral("1080p"));  // no live tag for playlists
    EXPECT_EQ(cnn.liveGroupKey.value(), QStringLiteral("cnn"));
    EXPECT_EQ(cnn.streamUrl.value(), QStringLiteral("http://x/1"));
    EXPECT_EQ(r.channels[2].sourceLocalRef.value(), QStringLiteral("http://x/4"));
    // A missing attribute leaves the column unset instead of storing an empty text.
    EXPECT_FALSE(r.channels[2].tvgId.isPresent());
    const auto& film = r.channels[3];
    // The quality tag is removed and the year put in parentheses: "Le Film 2019 FHD" becomes "Le
    // Film (2019)", with 2019 also kept in `year`.
    EXPECT_EQ(film.cleanedName.value(), QStringLiteral("Le Film (2019)"));
    EXPECT_EQ(film.year.value(), 2019);
    EXPECT_EQ(film.sourcePosterUrl.value(), QStringLiteral("http://l/1"));
    // Counts the rows that were kept: the film is the sixth entry but the fourth channel, hence 3.
    EXPECT_EQ(film.sourceOrder.value(), 3);
    EXPECT_FALSE(film.liveGroupKey.isPresent());
    EXPECT_FALSE(film.xtreamId.isPresent());
    // The link must carry the id that canonicalCategoryId() gives for the same group, source and
    // type, or it would not lead to its category row.
    EXPECT_EQ(r.links[3].categoryId.value(),
              canonicalCategoryId(QStringLiteral("Films"), QStringLiteral("src"), QStringLiteral("movie")));
}

TEST(M3uV3Parser, WorkerGivesTheSameRows) {
    const QByteArray text("#EXTM3U\n#EXTINF:-1 group-title=\"News\",CNN\nhttp://x/1\n");
    // The worker takes the raw bytes, so decoding and both parsing stages run in this one call;
    // waitFor() returns once its result is there.
    const auto r = test::waitFor(M3uV3Parser::parsePlaylistOnWorker(text, QStringLiteral("s"), 2026));
    ASSERT_EQ(qsizetype(r.channels.size()), 1);
    EXPECT_EQ(r.channels[0].cleanedName.value(), QStringLiteral("CNN"));
}

}  // namespace
}  // namespace tavix
