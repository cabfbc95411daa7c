/*
 * Feeds hand-written replies to XtreamPayloadParser and checks the channels, categories, links,
 * warnings and catch-up probe id that come out, or the SyncFailure thrown instead. A payload holds
 * six raw replies, a category list and a row list each for films, series and live; tests start
 * from emptyPayload() and fill in only what they need. Kinds are emitted as films, then series,
 * then live, and orders and links rely on that. The last tests hold the worker variant to the same
 * results and errors as the direct parse.
 */
#include <gtest/gtest.h>

#include "core/sync/category_identity.h"
#include "core/xtream/xtream_payload_parser.h"
#include "models/sync_failure.h"
#include "wait_for.h"

namespace tavix {
namespace {

const QString kSrc = QStringLiteral("src");

// A reply that is not a list fails the whole parse, so all six start as valid empty lists and a
// test breaks only the one it means to.
XtreamPayload emptyPayload() {
    return XtreamPayload{"[]", "[]", "[]", "[]", "[]", "[]"};
}

// The type is needed because panel ids repeat across kinds: 1 is a film, a series and a live row
// in one test below. The pointer leads into r.channels, so r must outlive it, and it is null when
// no row matches.
const LocalChannelsCompanion* byRef(const XtreamV3ParseResult& r, const QString& type, const QString& ref) {
    for (const auto& c : r.channels) {
        if (c.type.value() == type && c.sourceLocalRef.value() == ref) {
            return &c;
        }
    }
    return nullptr;
}

TEST(XtreamParser, NonListReplyFailsNamingTheAction) {
    struct Case {
        QByteArray body;
        const char* kind;
    };
    // Repair helps only inside a string: the "Caf" object still parses and is then refused as a
    // map. The cut-off list lacks its closing bracket, and a bad byte before "[]" leaves a stray
    // character outside any string, so both stay unreadable.
    const Case cases[] = {{R"({"error":"limit"})", "map"},
                          {"null", "null"},
                          {"<html>", "non-JSON body"},
                          // Invalid UTF-8 is repaired; what is left decides.
                          {"{\"error\":\"Caf\xe9\"}", "map"},
                          {"[{\"name\":\"\xf0\x9f\"}", "non-JSON body"},
                          {"\xff[]", "non-JSON body"}};
    for (const Case& c : cases) {
        XtreamPayload p = emptyPayload();
        // The bad body stands in for the series list, which is why the message has to name
        // "get_series".
        p.seriesList = c.body;
        try {
            XtreamPayloadParser::parseV3(p, kSrc, 2026);
            ADD_FAILURE() << c.body.constData();
        } catch (const SyncFailure& f) {
            EXPECT_EQ(f.kind(), QStringLiteral("provider"));
            // Only the start is compared, so the message may go on after the kind.
            EXPECT_TRUE(f.message().startsWith(QStringLiteral("Xtream endpoint \"get_series\" returned a ") +
                                               QLatin1String(c.kind)))
                << f.message().toStdString();
        }
    }
}

TEST(XtreamParser, InvalidUtf8InTextsIsRepairedAndCounted) {
    XtreamPayload p = emptyPayload();
    // A \x escape swallows all hex digits after it; the "r" that follows ends it here. A name
    // going on with a to f would need the literal split.
    p.seriesCategories = "[{\"category_id\":\"1\",\"category_name\":\"S\xe9ries\"}]";
    // A Latin-1 byte and a sequence cut short, in two names.
    p.seriesList =
        "[{\"series_id\":\"1\",\"name\":\"Caf\xe9\",\"category_id\":\"1\"},"
        "{\"series_id\":\"2\",\"name\":\"Smile \xf0\x9f\",\"category_id\":\"1\"}]";
    const XtreamV3ParseResult r = XtreamPayloadParser::parseV3(p, kSrc, 2026);
    // size() is unsigned and the literal signed; the cast avoids a mixed comparison. Stopping here
    // on a wrong count also guards the unchecked byRef() results below.
    ASSERT_EQ(qsizetype(r.channels.size()), 2);
    EXPECT_EQ(byRef(r, "series", "1")->rawName.value(), QStringLiteral("Caf\uFFFD"));
    // The two leftover bytes of the cut sequence become one replacement character, not two.
    EXPECT_EQ(byRef(r, "series", "2")->rawName.value(), QStringLiteral("Smile \uFFFD"));
    ASSERT_EQ(qsizetype(r.categories.size()), 1);
    EXPECT_EQ(r.categories[0].name.value(), QStringLiteral("S\uFFFDries"));
    // Two series names and one category name.
    EXPECT_EQ(r.warnings.repairedText, 3);
}

TEST(XtreamParser, LongTextsAreCutAndUnsafeImagesDropped) {
    XtreamPayload p = emptyPayload();
    const QString longName = QString(2000, QChar(0x00E9));  // 4000 bytes in UTF-8
    p.vodCategories = R"([{"category_id":"1","category_name":"Films"}])";
    // One row per image case: a script address, a local file, an https address of over 9000
    // characters, and a good one with its scheme in capitals.
    p.vodStreams =
        "[{\"stream_id\":1,\"category_id\":\"1\",\"name\":\"" + longName.toUtf8() +
        "\",\"stream_icon\":\"javascript:alert(1)\"},"
        "{\"stream_id\":2,\"category_id\":\"1\",\"name\":\"B\",\"stream_icon\":\"file:///etc/passwd\"},"
        "{\"stream_id\":3,\"category_id\":\"1\",\"name\":\"C\",\"stream_icon\":\"https://img/" +
        QByteArray(9000, 'x') +
        "\"},"
        "{\"stream_id\":4,\"category_id\":\"1\",\"name\":\"D\",\"stream_icon\":\"HTTPS://img/d.jpg\"}]";
    const XtreamV3ParseResult r = XtreamPayloadParser::parseV3(p, kSrc, 2026);
    ASSERT_EQ(qsizetype(r.channels.size()), 4);
    const QString cut = byRef(r, "movie", "1")->rawName.value();
    // 512 characters are kept, which are 1024 bytes in UTF-8, and the cut falls between
    // characters, so no half character is left.
    EXPECT_EQ(cut, QString(512, QChar(0x00E9)));
    // value() is itself an optional here: the field is written, but as "no image". The row stays
    // in the result; only its picture is lost.
    EXPECT_FALSE(byRef(r, "movie", "1")->sourcePosterUrl.value());
    EXPECT_FALSE(byRef(r, "movie", "2")->sourcePosterUrl.value());
    EXPECT_FALSE(byRef(r, "movie", "3")->sourcePosterUrl.value());
    // The scheme is matched without regard to case, and the address is stored as it came.
    EXPECT_EQ(byRef(r, "movie", "4")->sourcePosterUrl.value(), QStringLiteral("HTTPS://img/d.jpg"));
    // The counters follow the rows: one cut name, two refused schemes (rows 1 and 2) and one
    // overlong address (row 3).
    EXPECT_EQ(r.warnings.cutTexts, 1);
    EXPECT_EQ(r.warnings.unsafeImages, 2);
    EXPECT_EQ(r.warnings.longAddresses, 1);
}

TEST(XtreamParser, RowsCategoriesAndLinks) {
    XtreamPayload p = emptyPayload();
    // Ids come as numbers and as text. Category 8 has no films and the last one has no id, so
    // neither is stored; 7 and 9 differ only in case and outer spaces.
    p.vodCategories =
        R"([{"category_id":7,"category_name":"Films FR"},{"category_id":"8","category_name":"Empty"},
                          {"category_id":"9","category_name":" films fr "},{"category_id":"","category_name":"X"}])";
    // Of these eight entries three survive: 1, 12 and 13. The second row with id 1 is a duplicate,
    // "0", "abc" and "" are no usable ids, and the last entry is not an object.
    p.vodStreams = R"([
        {"stream_id":"1","name":"|FR| Le Film 2019 FHD HDR","category_id":"7","rating":"7.5","tmdb_id":"603",
         "container_extension":"mkv","added":"1700000000","stream_icon":"http://i/1.jpg"},
        {"stream_id":12.0,"name":"Dup later","category_id":"9","rating":7.5,"tmdb_id":"","added":0},
        {"stream_id":1,"name":"Same film again","category_id":"9"},
        {"stream_id":"0","name":"zero","category_id":"7"},
        {"stream_id":"abc","name":"word","category_id":"7"},
        {"stream_id":"","name":"empty","category_id":"7"},
        {"stream_id":13,"category_id":"7","rating":"-1","added":"soon"},
        "not a row"])";
    p.seriesCategories = R"([{"category_id":"1","category_name":"Shows"}])";
    // The first show has "added" but an empty "last_modified"; series take their date from the
    // latter alone.
    p.seriesList =
        R"([{"series_id":"1","name":"Show","category_id":"1","last_modified":"","added":"1700000000"},
                       {"series_id":"2","name":"Other","category_id":"1","last_modified":"1700000100"}])";
    p.liveCategories = R"([{"category_id":"5","category_name":"News"}])";
    p.liveStreams = R"([{"stream_id":"1","name":"CNN FHD","category_id":"5","epg_channel_id":"cnn.us",
                         "tv_archive":"1","tv_archive_duration":"3"},
                        {"stream_id":"4","name":"BBC","category_id":"5","tv_archive":"yes"},
                        {"stream_id":"6","name":"TF1","category_id":5,"tv_archive":2}])";

    const XtreamV3ParseResult r = XtreamPayloadParser::parseV3(p, kSrc, 2026);
    // Three films, two series and three live rows; each ends up with exactly one link.
    ASSERT_EQ(qsizetype(r.channels.size()), 3 + 2 + 3);
    ASSERT_EQ(qsizetype(r.links.size()), r.channels.size());

    // Categories: the empty one is skipped and the next takes its order.
    ASSERT_EQ(qsizetype(r.categories.size()), 2 + 1 + 1);
    EXPECT_EQ(r.categories[0].displayOrder.value(), 0);
    // The name is stored untrimmed, although the id is made from a normalised form and so equals
    // that of "Films FR".
    EXPECT_EQ(r.categories[1].name.value(), QStringLiteral(" films fr "));
    EXPECT_EQ(r.categories[1].displayOrder.value(), 1);
    EXPECT_EQ(r.categories[0].id.value(), r.categories[1].id.value());
    EXPECT_EQ(r.categories[0].id.value(),
              canonicalCategoryId(QStringLiteral("Films FR"), kSrc, QStringLiteral("movie")));

    const auto* film = byRef(r, "movie", "1");
    ASSERT_TRUE(film);
    // The leading country tag and the quality words are stripped, and the bare year moves into
    // brackets.
    EXPECT_EQ(film->cleanedName.value(), QStringLiteral("Le Film (2019)"));
    EXPECT_EQ(film->searchName.value(), QStringLiteral("le film (2019)"));
    EXPECT_EQ(film->year.value(), 2019);
    // For a film "FHD" becomes "1080p"; the live row below keeps "FHD".
    EXPECT_EQ(film->quality.value(), QStringLiteral("1080p HDR"));
    EXPECT_EQ(film->sourceRating.value(), 7.5);
    EXPECT_EQ(film->tmdbId.value(), 603);
    EXPECT_EQ(film->containerExtension.value(), QStringLiteral("mkv"));
    EXPECT_EQ(film->addedAt.value()->toSecsSinceEpoch(), 1700000000);
    EXPECT_EQ(film->xtreamId.value(), 1);
    EXPECT_EQ(film->sourceOrder.value(), 0);
    // Not present means the parser did not set the field at all, which differs from a field set to
    // none.
    EXPECT_FALSE(film->streamUrl.isPresent());
    EXPECT_FALSE(film->liveGroupKey.isPresent());

    const auto* twelve = byRef(r, "movie", "12");
    ASSERT_TRUE(twelve);
    // The JSON number 12.0 becomes the id 12 and the reference "12", without a decimal part.
    EXPECT_EQ(twelve->xtreamId.value(), 12);
    // An empty "tmdb_id" and an "added" of 0 both mean unknown, not zero.
    EXPECT_FALSE(twelve->tmdbId.value().has_value());
    EXPECT_FALSE(twelve->addedAt.value().has_value());
    const auto* nameless = byRef(r, "movie", "13");
    ASSERT_TRUE(nameless);
    // A missing name does not cost the row its place; a negative rating reads as none.
    EXPECT_EQ(nameless->rawName.value(), QString());
    EXPECT_FALSE(nameless->sourceRating.value().has_value());

    // The duplicate film is linked only to the first category.
    int filmLinks = 0;
    for (const auto& link : r.links) {
        // The comparison adds 1 or 0, so the sum is the number of links to this film.
        filmLinks += link.channelId.value() == film->id.value();
    }
    EXPECT_EQ(filmLinks, 1);

    EXPECT_FALSE(byRef(r, "series", "1")->addedAt.value().has_value());
    EXPECT_EQ(byRef(r, "series", "2")->addedAt.value()->toSecsSinceEpoch(), 1700000100);

    const auto* cnn = byRef(r, "live", "1");
    ASSERT_TRUE(cnn);
    EXPECT_EQ(cnn->quality.value(), QStringLiteral("FHD"));
    // The group key is the name in lower case without its quality word, so "CNN FHD" gives "cnn".
    EXPECT_EQ(cnn->liveGroupKey.value(), QStringLiteral("cnn"));
    EXPECT_EQ(cnn->tvgId.value(), QStringLiteral("cnn.us"));
    EXPECT_TRUE(cnn->tvArchive.value());
    EXPECT_EQ(cnn->tvArchiveDuration.value(), 3);
    // Films take 0 to 2 and series 3 and 4, so the first live row gets 5.
    EXPECT_EQ(cnn->sourceOrder.value(), 5);  // orders run across passes
    // "yes" is not a number and reads as off, while 2 reads as on just as "1" does.
    EXPECT_FALSE(byRef(r, "live", "4")->tvArchive.value());
    EXPECT_TRUE(byRef(r, "live", "6")->tvArchive.value());
}

TEST(XtreamParser, CatchupProbeIsTheFirstArchivedRowInCategoryOrder) {
    struct Case {
        const char* name;
        QByteArray liveStreams;
        std::optional<QString> expected;
    };
    // In these rows a flag of 1 or 2 counts, as a number or as text, while "0", 0.5, null and JSON
    // true do not. An archived row with an empty stream id is passed over, since there would be
    // nothing to probe.
    const Case cases[] = {
        // Category 9 appears first; its archived row (stream 3) wins over
        // stream 2, which comes earlier in another category.
        {"category order",
         R"([{"stream_id":1,"category_id":"9","tv_archive":0},{"stream_id":2,"category_id":"5","tv_archive":1},)"
         R"({"stream_id":3,"category_id":"9","tv_archive":"1"},{"stream_id":"","category_id":"1","tv_archive":1}])",
         QStringLiteral("3")},
        {"only an empty id archived",
         R"([{"stream_id":"","category_id":"1","tv_archive":1},{"stream_id":4,"category_id":"1","tv_archive":0}])",
         std::nullopt},
        {"archive flags that are not 1",
         R"([{"stream_id":5,"tv_archive":"0"},{"stream_id":6,"tv_archive":0.5},)"
         R"({"stream_id":7,"tv_archive":null},{"stream_id":8,"tv_archive":true}])",
         std::nullopt},
        {"a row without a category", R"([{"stream_id":"11","tv_archive":2}])", QStringLiteral("11")},
        {"no live rows", "[]", std::nullopt},
    };
    for (const Case& c : cases) {
        // The live category list stays empty, so the category order can come only from the rows
        // themselves, and the probe id is found without any listed category.
        XtreamPayload p = emptyPayload();
        p.liveStreams = c.liveStreams;
        // Films carry archive flags too; only live rows are probed.
        p.vodStreams = R"([{"stream_id":99,"category_id":"9","tv_archive":1}])";
        EXPECT_EQ(XtreamPayloadParser::parseV3(p, kSrc, 2026).catchupProbeStreamId, c.expected) << c.name;
    }
}

TEST(XtreamParser, WrongShapesReadAsEmpty) {
    XtreamPayload p = emptyPayload();
    // Only a wrong outer shape fails the parse. Stray entries inside a list are skipped, as is a
    // row whose category 6 is not listed; that leaves "News" without rows, so it is dropped too.
    p.liveCategories = R"([{"category_id":"5","category_name":"News"}, 3, null])";
    p.liveStreams = R"([[1,2], {"stream_id":"9","category_id":"6","name":"Elsewhere"}])";
    const auto r = XtreamPayloadParser::parseV3(p, kSrc, 2026);
    EXPECT_TRUE(r.channels.empty());
    EXPECT_TRUE(r.categories.empty());
}

TEST(XtreamParser, RunsOnWorkerAndRethrows) {
    XtreamPayload p = emptyPayload();
    p.liveCategories = R"([{"category_id":"5","category_name":"News"}])";
    p.liveStreams = R"([{"stream_id":"1","name":"CNN","category_id":"5"}])";
    const auto r = test::waitFor(XtreamPayloadParser::parseV3OnWorker(p, kSrc, 2026));
    EXPECT_EQ(qsizetype(r.channels.size()), 1);
    // An object in place of a list: the error raised on the worker has to reach the waiting caller
    // as the same SyncFailure type.
    p.vodStreams = "{}";
    EXPECT_THROW(test::waitFor(XtreamPayloadParser::parseV3OnWorker(p, kSrc, 2026)), SyncFailure);
}

TEST(XtreamParser, TheWorkerGivesWhatTheDirectParseGives) {
    XtreamPayload p = emptyPayload();
    p.vodCategories = R"([{"category_id":"1","category_name":"Films"}])";
    p.vodStreams =
        R"([{"stream_id":"1","name":"A","category_id":"1"},{"stream_id":"2","name":"B","category_id":"1"}])";
    p.seriesCategories = R"([{"category_id":"1","category_name":"Shows"}])";
    p.seriesList = R"([{"series_id":"9","name":"S","category_id":"1"}])";
    p.liveCategories =
        R"([{"category_id":"2","category_name":"News"},{"category_id":"3","category_name":"Sport"}])";
    // L1 comes first in the reply but belongs to the second category, so reply order and category
    // order give different results.
    p.liveStreams =
        R"([{"stream_id":"5","name":"L1","category_id":"3"},{"stream_id":"6","name":"L2","category_id":"2"}])";

    const XtreamV3ParseResult direct = XtreamPayloadParser::parseV3(p, kSrc, 2026);
    const XtreamV3ParseResult worked = test::waitFor(XtreamPayloadParser::parseV3OnWorker(p, kSrc, 2026));
    // The loops below index both results with one counter, so unequal sizes must end the test
    // here.
    ASSERT_EQ(worked.channels.size(), direct.channels.size());
    ASSERT_EQ(worked.links.size(), direct.links.size());
    ASSERT_EQ(worked.categories.size(), direct.categories.size());
    // Ids are new per parse; everything else, the order across the three
    // kinds included, is the same.
    for (size_t i = 0; i < direct.channels.size(); ++i) {
        // Takes over the worker's id in a copy, so one whole-record comparison covers all the
        // other fields.
        LocalChannelsCompanion expected = direct.channels[i];
        expected.id = worked.channels[i].id;
        EXPECT_EQ(worked.channels[i], expected) << i;
        // With five channels the orders are 0 to 4 without gaps, equal to the position in the
        // list.
        EXPECT_EQ(worked.channels[i].sourceOrder.value(), qint64(i));
        // Links run parallel to channels: link i points to channel i of the same parse.
        EXPECT_EQ(worked.links[i].channelId.value(), worked.channels[i].id.value());
        EXPECT_EQ(worked.links[i].categoryId, direct.links[i].categoryId);
    }
    // Categories are compared with their ids, which come from name, source and type and so do not
    // change between parses.
    for (size_t i = 0; i < direct.categories.size(); ++i)
        EXPECT_EQ(worked.categories[i], direct.categories[i]) << i;
    // Films, then series, then live (live by category order: Sport's L1 after News's L2).
    QStringList refs;
    for (const auto& c : worked.channels)
        refs << c.type.value() + QLatin1Char(':') + c.sourceLocalRef.value();
    EXPECT_EQ(refs, QStringList({"movie:1", "movie:2", "series:9", "live:6", "live:5"}));
}

TEST(XtreamParser, OfSeveralBadRepliesTheFirstInReplyOrderIsReported) {
    XtreamPayload p = emptyPayload();
    // Two replies are bad. Series categories come before live streams in reply order, so that one
    // must be named, by the worker as well.
    p.liveStreams = "null";
    p.seriesCategories = R"({"error":"limit"})";
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker);
        try {
            if (onWorker)
                test::waitFor(XtreamPayloadParser::parseV3OnWorker(p, kSrc, 2026));
            else
                XtreamPayloadParser::parseV3(p, kSrc, 2026);
            ADD_FAILURE() << "no failure";
        } catch (const SyncFailure& f) {
            EXPECT_TRUE(f.message().startsWith(
                QStringLiteral("Xtream endpoint \"get_series_categories\" returned a map")))
                << f.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace tavix
