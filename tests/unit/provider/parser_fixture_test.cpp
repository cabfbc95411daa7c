/*
 * Runs whole provider inputs through the parsers and compares every resulting row with a table. A
 * playlist goes through M3UParser to entries and then through M3uV3Parser to channels, categories
 * and links; a JSON listing goes through XtreamPayloadParser to the same kind of result. Both
 * parts find a channel's category through the link at the same index, so channels and links must
 * stay parallel. Two smaller tests cover the limits of the name codes and the folding of search
 * text.
 */
#include <gtest/gtest.h>

#include <QStringEncoder>
#include <algorithm>
#include <optional>

#include "base/text/search_fold.h"
#include "core/m3u/m3u_parser.h"
#include "core/m3u/m3u_v3_parser.h"
#include "core/sync/name_rules.h"
#include "core/xtream/xtream_payload_parser.h"

namespace tavix {
namespace {

// A playlist with what providers really send: a byte-order mark, quotes and
// commas inside values, a name only in tvg-name, a repeated tvg-id, schemes
// in capitals, refused schemes, a name and an address over their bounds.
QStringList fixtureLines() {
    // Eleven info lines give eight entries. The file: address, the entry with no name at all and
    // the address of 9017 characters are lost. The order matters, as the expected tables follow
    // it.
    return {
        QStringLiteral("\uFEFF#EXTM3U"),
        QStringLiteral("#EXTINF:-1 tvg-id=\"cafe.fr\" tvg-logo=\"HTTPS://img.example/cafe.png\" "
                       "group-title=\"Caf\u00E9s\",|FR| Caf\u00E9 Cr\u00E8me HD"),
        QStringLiteral("http://p.example/1"),
        QStringLiteral("#EXTINF:-1 tvg-name=\"A, B\" group-title=\"Films \"VO\" 4K\",Le Film 2019 FHD"),
        QStringLiteral("#EXTVLCOPT:http-user-agent=x"),
        QStringLiteral("HTTP://p.example/2.mkv"),
        QStringLiteral("#EXTINF:-1 tvg-name=\"From The Attribute\" group-title=\"Drama\""),
        QStringLiteral("http://p.example/3"),
        QStringLiteral("#EXTINF:-1 group-title=\"S\u00E9ries\",My Show S02 E10"),
        QStringLiteral("rtmp://p.example/4"),
        QStringLiteral("#EXTINF:-1 tvg-id=\"cafe.fr\" group-title=\"Caf\u00E9s\",Same Id Again"),
        QStringLiteral("http://p.example/5"),
        QStringLiteral("#EXTINF:-1 tvg-logo=\"ftp://img.example/x.png\" group-title=\"VOD\","
                       "Dune (2021) [MULTI 2160p] HDR10+"),
        QStringLiteral("http://p.example/6"),
        QStringLiteral("#EXTINF:-1 group-title=\"News\",US - Breaking News 4K"),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("#EXTINF:-1,Hello, World"),
        QStringLiteral("udp://239.0.0.1:1234"),
        QStringLiteral("#EXTINF:-1 group-title=\"Kids\","),
        QStringLiteral("http://p.example/8"),
        QStringLiteral("#EXTINF:-1 group-title=\"Kids\",") + QString(700, QChar(0x03A9)),
        QStringLiteral("http://p.example/9"),
        QStringLiteral("#EXTINF:-1,Too Long"),
        QStringLiteral("http://p.example/") + QString(9000, u'x'),
    };
}

// rawName is the name as sent and name the cleaned one. type and quality are compared as Latin-1,
// so their literals must stay within it.
struct ExpectedEntry {
    QString rawName;
    QString name;
    QString streamUrl;
    QString tvgId;
    QString logo;
    QString group;
    const char* type;
    const char* quality;
    std::optional<int> year;
};

TEST(ParserFixture, EveryEncodingAndLineEndGivesTheExpectedEntriesAndRows) {
    const QString omegas(512, QChar(0x03A9));  // 700 two-byte letters cut to 1024 bytes
    const ExpectedEntry expected[] = {
        {QStringLiteral("|FR| Caf\u00E9 Cr\u00E8me HD"), QStringLiteral("Caf\u00E9 Cr\u00E8me"),
         "http://p.example/1", "cafe.fr", "HTTPS://img.example/cafe.png", QStringLiteral("Caf\u00E9s"),
         "live", "720p", std::nullopt},
        // The value ends at the first quote; the name follows the last comma.
        {"Le Film 2019 FHD", "Le Film (2019)", "HTTP://p.example/2.mkv", "", "", "Films ", "movie", "1080p",
         2019},
        {"From The Attribute", "From The Attribute", "http://p.example/3", "", "", "Drama", "live", "",
         std::nullopt},
        {"My Show S02 E10", "My Show S02 E10", "rtmp://p.example/4", "", "", QStringLiteral("S\u00E9ries"),
         "series", "", std::nullopt},
        {"Same Id Again", "Same Id Again", "http://p.example/5", "cafe.fr", "", QStringLiteral("Caf\u00E9s"),
         "live", "", std::nullopt},
        {"Dune (2021) [MULTI 2160p] HDR10+", "Dune (2021)", "http://p.example/6", "", "", "VOD", "movie",
         "4K HDR10+", 2021},
        {"World", "World", "udp://239.0.0.1:1234", "", "", "", "live", "", std::nullopt},
        {omegas, omegas, "http://p.example/9", "", "", "Kids", "live", "", std::nullopt},
    };
    const QStringList lines = fixtureLines();
    auto utf16 = [](const QString& text) {
        QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        return QByteArray(encode(text.mid(1)));  // the encoder writes the mark itself
    };
    // Exactly one of text and bytes is filled; empty bytes select the parser's overload for
    // decoded text.
    struct Variant {
        const char* name;
        QString text;
        QByteArray bytes;
    };
    // The text variants keep U+FEFF as their first character, so the text overload must cope with
    // it too. In the UTF-8 variant toUtf8() turns that same character into the three bytes of the
    // mark.
    const Variant variants[] = {
        {"text, CRLF", lines.join(QStringLiteral("\r\n")), {}},
        {"text, CR", lines.join(QStringLiteral("\r")), {}},
        {"UTF-8 with its mark, LF", {}, lines.join(QStringLiteral("\n")).toUtf8()},
        {"UTF-16 with its mark, CRLF", {}, utf16(lines.join(QStringLiteral("\r\n")))},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        ParseWarnings warnings;
        const QList<M3UEntry> entries = v.bytes.isEmpty()
                                            ? M3UParser::parse(QStringView(v.text), 2026, &warnings)
                                            : M3UParser::parse(QByteArrayView(v.bytes), 2026, &warnings);
        // Must stop the test on a difference, because the loop indexes expected with the positions
        // of entries.
        ASSERT_EQ(entries.size(), qsizetype(std::size(expected)));
        for (qsizetype i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(i);
            const ExpectedEntry& e = expected[i];
            EXPECT_EQ(entries[i].rawName, e.rawName);
            EXPECT_EQ(entries[i].name, e.name);
            EXPECT_EQ(entries[i].streamUrl, e.streamUrl);
            EXPECT_EQ(entries[i].tvgId, e.tvgId);
            EXPECT_EQ(entries[i].logo, e.logo);
            EXPECT_EQ(entries[i].groupTitle, e.group);
            EXPECT_EQ(entries[i].type, QLatin1String(e.type));
            EXPECT_EQ(entries[i].quality, QLatin1String(e.quality));
            EXPECT_EQ(entries[i].year, e.year);
        }
        // One of each: the name of 700 omegas, the over-long address, the file: stream and the
        // ftp: logo. The refused logo costs only itself; the Dune entry stays with an empty logo.
        EXPECT_EQ(warnings.cutTexts, 1);
        EXPECT_EQ(warnings.longAddresses, 1);
        EXPECT_EQ(warnings.unsafeStreams, 1);
        EXPECT_EQ(warnings.unsafeImages, 1);

        // The repeated tvg-id keeps its first row; the others keep their order.
        const XtreamV3ParseResult rows = M3uV3Parser::parseV3(entries, QStringLiteral("src"));
        // The reference is the tvg-id where there is one, otherwise the address. Eight entries
        // give seven rows because "Same Id Again" repeats cafe.fr. An empty group becomes
        // "Uncategorized", and searchName is the cleaned name folded, so the capital omegas turn
        // small.
        const struct {
            const char* ref;
            const char* type;
            QString searchName;
            const char* category;
        } expectedRows[] = {
            {"cafe.fr", "live", QStringLiteral("cafe creme"), "Caf\u00E9s"},
            {"HTTP://p.example/2.mkv", "movie", QStringLiteral("le film (2019)"), "Films "},
            {"http://p.example/3", "live", QStringLiteral("from the attribute"), "Drama"},
            {"rtmp://p.example/4", "series", QStringLiteral("my show s02 e10"), "S\u00E9ries"},
            {"http://p.example/6", "movie", QStringLiteral("dune (2021)"), "VOD"},
            {"udp://239.0.0.1:1234", "live", QStringLiteral("world"), "Uncategorized"},
            {"http://p.example/9", "live", QString(512, QChar(0x03C9)), "Kids"},
        };
        ASSERT_EQ(rows.channels.size(), std::size(expectedRows));
        ASSERT_EQ(rows.links.size(), std::size(expectedRows));
        for (size_t i = 0; i < rows.channels.size(); ++i) {
            SCOPED_TRACE(expectedRows[i].ref);
            const LocalChannelsCompanion& c = rows.channels[i];
            EXPECT_EQ(c.sourceLocalRef.value(), QString::fromUtf8(expectedRows[i].ref));
            EXPECT_EQ(c.type.value(), QLatin1String(expectedRows[i].type));
            EXPECT_EQ(c.searchName.value(), expectedRows[i].searchName);
            // Counted over the rows that are kept, so the dropped repeat leaves no gap.
            EXPECT_EQ(c.sourceOrder.value(), qint64(i));
            // Category ids are not pinned; the link's id is looked up and the name behind it
            // compared.
            const auto category = std::find_if(
                rows.categories.begin(), rows.categories.end(),
                [&](const auto& cat) { return cat.id.value() == rows.links[i].categoryId.value(); });
            // The iterator is dereferenced next, so a link to no category has to end the test
            // here.
            ASSERT_NE(category, rows.categories.end());
            EXPECT_EQ(category->name.value(), QString::fromUtf8(expectedRows[i].category));
            EXPECT_EQ(rows.links[i].channelId.value(), c.id.value());
        }
    }
}

// The leading codes, trailing tags and years the scanners read, at the
// edges of what each one takes.
TEST(ParserFixture, NameRulesAtTheEdgesOfTheirCodes) {
    // Each limit has a row on both sides: six characters before a pipe are a code and seven are
    // not, ten before a dash are and eleven are not. "|FR|EN| Film" needs two steps, the closed
    // tag and then the "EN|" left over. In "Canal+ FHD+" the first plus follows no tag and stays.
    const struct {
        QString raw;
        QString clean;
        std::optional<int> year;
        const char* quality;  // in a category that names nothing
        const char* liveTag;
    } cases[] = {
        {QStringLiteral("|FR|EN| Film"), "Film", std::nullopt, "", ""},
        {"ABCDEF| Film", "Film", std::nullopt, "", ""},
        {"ABCDEFG| Film", "ABCDEFG| Film", std::nullopt, "", ""},         // seven: no pipe code
        {QStringLiteral("4\u212A| Film"), "Film", std::nullopt, "", ""},  // Kelvin sign: a K without case
        {"ABCDEFGHIJ - Film", "Film", std::nullopt, "", ""},
        {"ABCDEFGHIJK - Film", "ABCDEFGHIJK - Film", std::nullopt, "", ""},  // eleven: no dashed code
        {"A-B  -  Film", "Film", std::nullopt, "", ""},
        {"us - Breaking News", "us - Breaking News", std::nullopt, "", ""},  // the dashed code is in capitals
        {"Show (A)", "Show", std::nullopt, "", ""},
        {"Show (a)", "Show (a)", std::nullopt, "", ""},
        // Not valid UTF-16: the codes are left as they are.
        {QStringLiteral("|FR| Name") + QChar(0xD800), QStringLiteral("|FR| Name") + QChar(0xD800),
         std::nullopt, "", ""},
        {"Old Film 1950 SD", "Old Film (1950)", 1950, "SD", "SD"},
        {"Canal+ FHD+", "Canal+", std::nullopt, "1080p", "FHD+"},
        {"News  uhd   hdr", "News", std::nullopt, "4K HDR", "UHD HDR"},
        {"Dune (2021) [MULTI 2160p] HDR10+", "Dune (2021)", 2021, "4K HDR10+", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        EXPECT_EQ(NameRules::cleanDisplayName(c.raw, 2026), c.clean);
        EXPECT_EQ(NameRules::extractYearFromName(c.raw, 2026), c.year);
        // The category is empty, so the quality comes from the name alone. The Dune row takes 4K
        // from inside the brackets and HDR10+ from after them, yet has no live tag, since the two
        // do not stand together.
        EXPECT_EQ(NameRules::extractQualityWithFormat(c.raw, QString()), QLatin1String(c.quality));
        EXPECT_EQ(NameRules::extractLiveQualityTag(c.raw), QLatin1String(c.liveTag));
    }
}

TEST(ParserFixture, SearchFoldOfLatin1AndBeyond) {
    const struct {
        QString text;
        QString folded;
    } cases[] = {
        {QStringLiteral("\u00C0\u00C9\u00CE\u00D5\u00DC \u00DF \u00C6 \u00C7 \u00D1 \u00DD \u00D7 \u00DE"),
         QStringLiteral("aeiou ss ae c n y \u00D7 \u00FE")},
        {QStringLiteral("\u00B5 \u00FF \u00AA"), QStringLiteral("\u00B5 y \u00AA")},
        {QStringLiteral("\u0152uvre \u0178"), QStringLiteral("oeuvre y")},
        {QStringLiteral("Plain ASCII"), QStringLiteral("plain ascii")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(searchFold(c.text), c.folded);
    }
}

// Listings with ids as numbers and texts, repeated and empty ids, a repeated
// key, ratings in every form, and a category without a name.
TEST(ParserFixture, XtreamRowsFromATrickyListing) {
    XtreamPayload payload;
    payload.vodCategories = R"([{"category_id":"1","category_name":"Films 4K"},
        {"category_id":2,"category_name":"Com\u00e9dies"},{"category_id":"3","category_name":""}])";
    // Four of the eight streams survive. The second 11, the zero id and the empty id are dropped,
    // and 14 goes with its nameless category. For a repeated key the first value counts: 13 is
    // "First" and 15 is rated 6.1. The rating " 8 " is read as 8.0, but "7,5" is no number and
    // leaves the rating unset.
    payload.vodStreams = R"([
        {"stream_id":11,"name":"Le Film 2019 FHD","category_id":"2","rating":"7.5","added":"1700000000"},
        {"stream_id":"12","name":"|FR| Dune (2021) [MULTI 2160p] HDR10+","category_id":"1","rating":" 8 ",
         "tmdb_id":438631},
        {"stream_id":"11","name":"Repeated id","category_id":"2"},
        {"stream_id":0,"name":"Zero id","category_id":"2"},
        {"stream_id":"","name":"Empty id","category_id":"2"},
        {"name":"First","stream_id":13,"name":"Second","category_id":2,"rating":"7,5"},
        {"stream_id":14,"name":"Hidden","category_id":"3"},
        {"stream_id":15,"name":"Old Film 1950 SD","category_id":"1","rating":6.1,"rating":"9"}])";
    // Empty JSON arrays add no rows, so the result holds movies and live channels only.
    payload.seriesCategories = "[]";
    payload.seriesList = "[]";
    payload.liveCategories = R"([{"category_id":"5","category_name":"FR | Actualit\u00e9s"}])";
    // The archive flag comes once as the number 0 and once as the text "1".
    payload.liveStreams = R"([
        {"stream_id":21,"name":"News  uhd   hdr","category_id":"5","epg_channel_id":"news.fr","tv_archive":0},
        {"stream_id":"22","name":"Canal+ FHD+","category_id":"5","tv_archive":"1","tv_archive_duration":"3"}])";

    const XtreamV3ParseResult result = XtreamPayloadParser::parseV3(payload, QStringLiteral("src"), 2026);
    // Rows are grouped by category in the order of the category list, hence 12 and 15 before 11
    // and 13, with the live rows last. Movies carry the resolution with its format, live rows the
    // live tag: "News  uhd   hdr" is "UHD HDR" here, not "4K HDR". Category names are kept as
    // sent, including the "FR | " code.
    const struct {
        const char* ref;
        const char* type;
        const char* cleaned;
        std::optional<qint64> year;
        const char* quality;
        std::optional<double> rating;
        const char* category;
    } expected[] = {
        {"12", "movie", "Dune (2021)", 2021, "4K HDR10+", 8.0, "Films 4K"},
        {"15", "movie", "Old Film (1950)", 1950, "SD", 6.1, "Films 4K"},
        {"11", "movie", "Le Film (2019)", 2019, "1080p", 7.5, "Com\u00E9dies"},
        {"13", "movie", "First", std::nullopt, "", std::nullopt, "Com\u00E9dies"},
        {"21", "live", "News", std::nullopt, "UHD HDR", std::nullopt, "FR | Actualit\u00E9s"},
        {"22", "live", "Canal+", std::nullopt, "FHD+", std::nullopt, "FR | Actualit\u00E9s"},
    };
    // Both sizes are checked first because the loop uses one index for expected, channels and
    // links.
    ASSERT_EQ(result.channels.size(), std::size(expected));
    ASSERT_EQ(result.links.size(), std::size(expected));
    for (size_t i = 0; i < result.channels.size(); ++i) {
        SCOPED_TRACE(expected[i].ref);
        const LocalChannelsCompanion& c = result.channels[i];
        EXPECT_EQ(c.sourceLocalRef.value(), QLatin1String(expected[i].ref));
        EXPECT_EQ(c.type.value(), QLatin1String(expected[i].type));
        EXPECT_EQ(c.cleanedName.value(), QString::fromUtf8(expected[i].cleaned));
        EXPECT_EQ(c.year.value(), expected[i].year);
        EXPECT_EQ(c.quality.value(), QLatin1String(expected[i].quality));
        EXPECT_EQ(c.sourceRating.value(), expected[i].rating);
        // The order runs on from the movies into the live rows instead of starting again.
        EXPECT_EQ(c.sourceOrder.value(), qint64(i));
        const auto category = std::find_if(
            result.categories.begin(), result.categories.end(),
            [&](const auto& cat) { return cat.id.value() == result.links[i].categoryId.value(); });
        ASSERT_NE(category, result.categories.end());
        EXPECT_EQ(category->name.value(), QString::fromUtf8(expected[i].category));
    }
    // The fixed indexes follow the table above: 0 is stream 12, 4 is stream 21 and 5 is stream 22.
    EXPECT_EQ(result.channels[0].tmdbId.value(), std::optional<qint64>(438631));
    EXPECT_EQ(result.channels[4].tvgId.value(), std::optional<QString>(QStringLiteral("news.fr")));
    EXPECT_TRUE(result.channels[5].tvArchive.value());
    // Stream 22 is the one live stream with an archive, so it is the one chosen for the probe; 21
    // comes earlier but has tv_archive 0.
    EXPECT_EQ(result.catchupProbeStreamId, std::optional<QString>(QStringLiteral("22")));
}

}  // namespace
}  // namespace tavix
