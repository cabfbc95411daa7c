// The XMLTV reader: which programmes become rows and with what, how titles
// and descriptions are chosen, which documents fail and with what text, and
// that feeding a document in pieces changes nothing.

#include <gtest/gtest.h>

#include <QUuid>
#include <optional>
#include <vector>

#include "core/epg/epg_format_error.h"
#include "core/epg/xmltv_parser.h"
#include "core/sync/category_identity.h"
#include "fakes/guide/xmltv_generator.h"
#include "guide_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::kGuideSource;

// The body is pasted in as it stands, without escaping, so a caller passes finished markup. The
// XML declaration has to stay at the very start of the bytes, since XML allows nothing before it.
QByteArray guide(const QByteArray& body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>") + body + "</tv>";
}

// Passing attributes replaces the whole default string rather than adding to it, so a case about
// one missing attribute must spell out the ones it keeps. The defaults make a complete programme
// on channel c1 from 12:00 to 13:00 UTC.
QByteArray programme(const char* inner, const char* attributes =
                                            "channel=\"c1\" start=\"20260105120000 +0000\" "
                                            "stop=\"20260105130000 +0000\"") {
    return QByteArray("<programme ") + attributes + ">" + inner + "</programme>";
}

// Folds two states into one: a field that was never set and a field set to null both come back as
// nullopt. A test that cares about the difference has to ask isPresent() itself.
std::optional<QString> optionalText(const FieldValue<std::optional<QString>>& field) {
    return field.isPresent() ? field.value() : std::nullopt;
}

struct TitleCase {
    const char* name;
    const char* inner;
    std::optional<const char*> title;  // none: no row
    // Read only when a title is expected; none stands for a description that is absent or null.
    std::optional<const char*> description;
};

class XmltvTitleTable : public testing::TestWithParam<TitleCase> {};

TEST_P(XmltvTitleTable, ChoosesTitleAndDescription) {
    const TitleCase& c = GetParam();
    const XmltvParsedEpg parsed = XmltvParser::parse(guide(programme(c.inner)), kGuideSource);
    // With no row there is nothing to index, so the case ends here and its description is not
    // looked at.
    if (!c.title) {
        EXPECT_TRUE(parsed.programs.empty()) << c.name;
        return;
    }
    // An ASSERT rather than an EXPECT, because the lines below read programs[0] and must not run
    // on an empty list.
    ASSERT_EQ(parsed.programs.size(), 1u) << c.name;
    EXPECT_EQ(parsed.programs[0].title.value(), QString::fromUtf8(*c.title)) << c.name;
    EXPECT_EQ(optionalText(parsed.programs[0].description),
              c.description ? std::optional(QString::fromUtf8(*c.description)) : std::nullopt)
        << c.name;
}

// The order these cases fix is French, then no language, then the first of the others. The
// language decides before the text is looked at: a blank French title beside an English "News"
// gives no row, not "News". Numeric references are decoded in both notations, so &#233; and &#xE9;
// (233 is 0xE9) both become é and the joined title ends in "été".
INSTANTIATE_TEST_SUITE_P(
    Languages, XmltvTitleTable,
    testing::Values(
        TitleCase{"french wins over english",
                  "<title lang=\"en\">News</title><title lang=\"fr\">Journal</title>", "Journal",
                  std::nullopt},
        TitleCase{"no language wins over english", "<title lang=\"en\">News</title><title>Plain</title>",
                  "Plain", std::nullopt},
        TitleCase{"first of foreign ones",
                  "<title lang=\"en\">News</title><title lang=\"de\">Nachrichten</title>", "News",
                  std::nullopt},
        TitleCase{"upper-case FR is french",
                  "<title lang=\"en\">News</title><title lang=\"FR\">Journal</title>", "Journal",
                  std::nullopt},
        TitleCase{"xml:lang counts as lang",
                  "<title xml:lang=\"en\">News</title><title xml:lang=\"fr\">Journal</title>", "Journal",
                  std::nullopt},
        TitleCase{"empty language counts as none",
                  "<title lang=\"en\">News</title><title lang=\"\">Vide</title>", "Vide", std::nullopt},
        TitleCase{"empty french title gives no row",
                  "<title lang=\"fr\">  </title><title lang=\"en\">News</title>", std::nullopt, std::nullopt},
        TitleCase{"self-closing french title gives no row", "<title lang=\"fr\"/><title>News</title>",
                  std::nullopt, std::nullopt},
        TitleCase{"no title gives no row", "<desc>Only a description</desc>", std::nullopt, std::nullopt},
        TitleCase{"text, entity and CDATA joined and trimmed",
                  "<title>\n  Tom &amp; Jerry <![CDATA[<Special>]]> &#233;t&#xE9;  \n</title>",
                  "Tom & Jerry <Special> été", std::nullopt},
        TitleCase{"nested element text left out", "<title>Main<sub>ignored<b>too</b></sub> title</title>",
                  "Main title", std::nullopt},
        TitleCase{"description chosen like titles",
                  "<title>T</title><desc lang=\"en\">English</desc><desc lang=\"fr\">Français</desc>", "T",
                  "Français"},
        TitleCase{"empty description left absent", "<title>T</title><desc lang=\"fr\">   </desc>", "T",
                  std::nullopt},
        TitleCase{"other children skipped whole",
                  "<credits><title>Not this</title></credits><category>Film</category><title>Real</title>"
                  "<icon src=\"x\"/><rating><value>12</value></rating>",
                  "Real", std::nullopt},
        TitleCase{"prefixed title and desc read", "<x:title>Préfixé</x:title><x:desc>D</x:desc>", "Préfixé",
                  "D"}));

struct SkipCase {
    const char* name;
    // The full attribute text of the element, taking the place of the helper's defaults.
    const char* attributes;
};

class XmltvIncompleteProgramme : public testing::TestWithParam<SkipCase> {};

// The title is good in each case, so a missing row can only come from the attributes. An
// incomplete programme is passed over quietly: parse() must return here, not throw.
TEST_P(XmltvIncompleteProgramme, ProducesNoRowAndNoError) {
    const SkipCase& c = GetParam();
    const XmltvParsedEpg parsed =
        XmltvParser::parse(guide(programme("<title>T</title>", c.attributes)), kGuideSource);
    EXPECT_TRUE(parsed.programs.empty()) << c.name;
    // programmeCount follows the rows produced, not the elements met: the document holds one
    // programme element and the count is still 0.
    EXPECT_EQ(parsed.programmeCount, 0) << c.name;
}

// Each case has a single fault and is otherwise complete. The 12-digit start stops after the
// minutes, and the last case names month 13.
INSTANTIATE_TEST_SUITE_P(
    Attributes, XmltvIncompleteProgramme,
    testing::Values(
        SkipCase{"no channel", "start=\"20260105120000\" stop=\"20260105130000\""},
        SkipCase{"empty channel", "channel=\"\" start=\"20260105120000\" stop=\"20260105130000\""},
        SkipCase{"no start", "channel=\"c1\" stop=\"20260105130000\""},
        SkipCase{"no stop", "channel=\"c1\" start=\"20260105120000\""},
        SkipCase{"12-digit start", "channel=\"c1\" start=\"202601051200\" stop=\"20260105130000\""},
        SkipCase{"invalid month", "channel=\"c1\" start=\"20261305120000\" stop=\"20260105130000\""}));

TEST(XmltvParser, BuildsRowsWithStableIdsAndCounts) {
    // Three programme elements, but the last has neither times nor title and gives no row, which
    // leaves two. The first starts at 12:00 +0200, which is 10:00 UTC, the very instant the second
    // writes as 10:00 Z; the id comparison below depends on that match.
    const QByteArray document = guide(
        "<channel id=\"c1\"><display-name>One</display-name></channel><channel id=\"c2\"/>"
        "<programme channel=\"c1\" start=\"20260105120000 +0200\" stop=\"20260105110000 +0000\">"
        "<title>Backwards</title><channel id=\"inside\"/></programme>"
        "<programme channel=\"c1\" start=\"20260105100000 Z\" stop=\"20260105113000\"><title>Same "
        "start</title>"
        "<desc>Second</desc></programme>"
        "<programme channel=\"c2\"/>");
    const XmltvParsedEpg parsed = XmltvParser::parse(document, kGuideSource);
    // A channel inside a programme is not counted.
    EXPECT_EQ(parsed.channelCount, 2);
    // Both rows carry the same id and both are still delivered: the parser does not merge them.
    ASSERT_EQ(parsed.programs.size(), 2u);
    EXPECT_EQ(parsed.programmeCount, 2);

    const LocalEpgProgramsCompanion& first = parsed.programs[0];
    EXPECT_EQ(first.sourceId.value(), kGuideSource);
    EXPECT_EQ(first.tvgId.value(), QStringLiteral("c1"));
    EXPECT_EQ(first.title.value(), QStringLiteral("Backwards"));
    // Start and stop are not compared with each other.
    EXPECT_EQ(first.startTime.value().toUTC().toString(Qt::ISODate), QStringLiteral("2026-01-05T10:00:00Z"));
    EXPECT_EQ(first.endTime.value().toUTC().toString(Qt::ISODate), QStringLiteral("2026-01-05T11:00:00Z"));
    // Asked directly instead of through optionalText, because a programme without a desc must
    // leave the field unset, not set it to null.
    EXPECT_FALSE(first.description.isPresent());

    // The id is built from the instant in milliseconds since the epoch, not from the text of the
    // attribute, so a different spelling of the offset cannot change it.
    const qint64 startMs =
        QDateTime::fromString(QStringLiteral("2026-01-05T10:00:00Z"), Qt::ISODate).toMSecsSinceEpoch();
    // Built by hand instead of with programId(), so that a change to the id's layout fails here.
    // The name joins prefix, source, channel and start with colons; title and stop play no part. A
    // version 5 UUID is a hash of namespace and name, so equal input gives the same id on every
    // run. The source is written out as "src-1" and has to agree with kGuideSource.
    const QString expectedId =
        QUuid::createUuidV5(QUuid(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8")),
                            QByteArray("tavix:epg:src-1:c1:") + QByteArray::number(startMs))
            .toString(QUuid::WithoutBraces);
    EXPECT_EQ(first.id.value(), expectedId);
    // The same channel and start instant, however written, give the same id.
    EXPECT_EQ(parsed.programs[1].id.value(), expectedId);
    EXPECT_EQ(optionalText(parsed.programs[1].description), QStringLiteral("Second"));
    // Another source gives another id.
    EXPECT_NE(XmltvParser::programId(QStringLiteral("src-2"), QStringLiteral("c1"), startMs), expectedId);
}

struct RootCase {
    const char* name;
    QByteArray document;
    std::optional<int> rows;  // none: fails with the root error
};

class XmltvRootTable : public testing::TestWithParam<RootCase> {};

TEST_P(XmltvRootTable, AcceptsOnlyTvRoot) {
    const RootCase& c = GetParam();
    // A case with a row count must parse without an error; 0 is a valid count here and differs
    // from none. The cast avoids comparing an unsigned size with an int.
    if (c.rows) {
        EXPECT_EQ(qint64(XmltvParser::parse(c.document, kGuideSource).programs.size()), *c.rows) << c.name;
        return;
    }
    try {
        XmltvParser::parse(c.document, kGuideSource);
        // Reached only when parse() returned normally. An exception of another type is not caught
        // below and fails the test by itself.
        ADD_FAILURE() << c.name << ": no error";
    } catch (const EpgFormatError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("malformed XMLTV: expected root element <tv>")) << c.name;
    }
}

// The name is compared without its prefix but in full: x:tv passes, xmltv does not. Input that
// ends before any element gets the same root error as a wrong root. The prefix p is never
// declared, so an undeclared prefix must not count as a markup error.
INSTANTIATE_TEST_SUITE_P(
    Roots, XmltvRootTable,
    testing::Values(
        RootCase{"xmltv root", "<xmltv><programme/></xmltv>", std::nullopt},
        RootCase{"empty document", "", std::nullopt},
        RootCase{"only a declaration and a comment", "<?xml version=\"1.0\"?><!-- nothing -->", std::nullopt},
        RootCase{"prefixed tv root", "<x:tv xmlns:x=\"urn:x\">" + programme("<title>T</title>") + "</x:tv>",
                 1},
        RootCase{"self-closing root", "<tv/>", 0},
        RootCase{"prefixed programme",
                 "<tv><p:programme channel=\"c\" start=\"20260105120000\" stop=\"20260105130000\">"
                 "<title>T</title></p:programme></tv>",
                 1}));

TEST(XmltvParser, MarkupErrorsFailWithTheReadersText) {
    // A mismatched end tag, a root that is never closed and an undeclared entity. The second is
    // faultless as far as it goes, so its error can only arise once the input ends. The third sits
    // outside any programme, which shows that markup is checked there too.
    for (const QByteArray& broken :
         {QByteArray("<tv><programme></tv>"), QByteArray("<tv><programme channel=\"c\"></programme>"),
          QByteArray("<tv><title>&nosuch;</title></tv>")}) {
        try {
            XmltvParser::parse(broken, kGuideSource);
            ADD_FAILURE() << broken.constData() << ": no error";
        } catch (const EpgFormatError& error) {
            // The wording comes from the XML reader, so it is not pinned: it only has to be there
            // and differ from the root error.
            EXPECT_FALSE(error.message().isEmpty());
            EXPECT_NE(error.message(), QString::fromLatin1(XmltvParser::kRootError)) << broken.constData();
        }
    }
}

TEST(XmltvParser, InvalidUtf8BecomesReplacementCharacters) {
    // A Latin-1 "é", a lone continuation byte and a truncated sequence; the
    // declared encoding is not trusted either.
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tv>" +
                                programme("<title>Caf\xE9 \x80 x\xE2\x82</title>") + "</tv>";
    const XmltvParsedEpg parsed = XmltvParser::parse(document, kGuideSource);
    ASSERT_EQ(parsed.programs.size(), 1u);
    // One U+FFFD for each broken spot, not for each byte: the truncated sequence is two bytes long
    // and yields a single one. The spaces and letters around them survive.
    EXPECT_EQ(parsed.programs[0].title.value(), QStringLiteral("Caf\uFFFD \uFFFD x\uFFFD"));
}

TEST(XmltvParser, LongTitlesAndDescriptionsAreCutBetweenCharacters) {
    // A title of 8 MiB fed in small pieces, as a download would: only its
    // bound is kept. The description is cut at 64 KiB.
    const QByteArray accented = QString(4 * 1024 * 1024, QChar(0x00E9)).toUtf8();
    const QByteArray description(100 * 1024, 'd');
    // The two spaces before the title are there on purpose: they are trimmed and must not use up
    // part of the bound.
    const QByteArray document =
        "<tv>" +
        programme(
            QByteArray("<title>  " + accented + "</title><desc>" + description + "</desc>").constData()) +
        "</tv>";
    std::vector<LocalEpgProgramsCompanion> rows;
    // The callback keeps a reference to rows, so rows is declared before the parser and outlives
    // it.
    XmltvParser parser(kGuideSource, [&rows](LocalEpgProgramsCompanion&& row) { rows.push_back(std::move(row)); });
    for (qsizetype at = 0; at < document.size(); at += 4096)
        parser.feed(QByteArrayView(document).sliced(at, qMin<qsizetype>(4096, document.size() - at)));
    // Ends the input; the rows are examined only after this call.
    parser.finish();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title.value(), QString(512, QChar(0x00E9)));
    // 100 KiB went in and 65536 characters remain: text that is too long is shortened, and the row
    // is kept.
    EXPECT_EQ(rows[0].description.value(), std::optional<QString>(QString(64 * 1024, QChar(u'd'))));
}

TEST(XmltvParser, EntityDeclarationsAreRefused) {
    // The classic expansion bomb, and a plain internal entity: both refused
    // before any row is produced.
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY a \"aaaaaaaaaa\">";
    // Level 1 declares b as ten references to a, level 2 declares c as ten to b, and so on up to j
    // at level 9. With a being ten characters long, j would expand to 10 to the power of 10
    // characters.
    for (int level = 1; level <= 9; ++level) {
        bomb += "<!ENTITY " + QByteArray(1, char('a' + level)) + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += "&" + QByteArray(1, char('a' + level - 1)) + ";";
        bomb += "\">";
    }
    bomb += "]><tv>" + programme("<title>&j;</title>") + "</tv>";
    // This one would expand to just four characters, so it shows that the declaration itself is
    // refused, whatever its size.
    const QByteArray internal =
        "<!DOCTYPE tv [<!ENTITY show \"Film\">]><tv>" + programme("<title>&show;</title>") + "</tv>";
    for (const QByteArray& document : {bomb, internal}) {
        int rows = 0;
        XmltvParser parser(kGuideSource, [&rows](LocalEpgProgramsCompanion&&) { ++rows; });
        try {
            // The error may come out of feed() or finish(); the test accepts either, so both stand
            // inside the try.
            parser.feed(document);
            parser.finish();
            ADD_FAILURE() << "no error";
        } catch (const EpgFormatError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("malformed XMLTV: entity declarations are not allowed"));
        }
        // Stands after the catch so that it is checked on both paths. Both documents contain a
        // complete programme, which would have counted as a row.
        EXPECT_EQ(rows, 0);
    }
}

TEST(XmltvParser, ExternalDoctypeIsAcceptedAndNotFetched) {
    // An external identifier alone declares no entity in the document, so the refusal of entity
    // declarations does not apply to it.
    const QByteArray document =
        "<!DOCTYPE tv SYSTEM \"http://127.0.0.1:1/xmltv.dtd\"><tv>" + programme("<title>T</title>") + "</tv>";
    EXPECT_EQ(XmltvParser::parse(document, kGuideSource).programs.size(), 1u);
}

TEST(XmltvParser, PiecesOfAnySizeGiveTheSameRows) {
    fakes::XmltvGuideSpec spec;
    spec.channels = 3;
    spec.programmesPerChannel = 4;
    // Puts references and CDATA sections into the text, so that small pieces cut through them as
    // well.
    spec.entitiesAndCdata = true;
    spec.zone = QStringLiteral("+0200");
    const QByteArray document = fakes::XmltvGenerator::generate(spec);
    // Parsed in one go, this is the yardstick for the pieces; the checks on it come first, so that
    // the comparison below is not between two equally wrong results.
    const XmltvParsedEpg whole = XmltvParser::parse(document, kGuideSource);
    ASSERT_EQ(whole.programmeCount, fakes::XmltvGenerator::programmeCount(spec));
    EXPECT_EQ(whole.channelCount, 3);
    EXPECT_EQ(whole.programs[0].title.value(), fakes::XmltvGenerator::title(0, 0, true) + " & <co>");
    // The times are written at +0200, and the offset has to be taken off again to arrive back at
    // firstStart.
    EXPECT_EQ(whole.programs[0].startTime.value().toUTC(), spec.firstStart);

    // One byte at a time splits every name, entity and multi-byte character.
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(7), qsizetype(4096)}) {
        // A new list and a new parser for each size, so nothing is carried over from the run
        // before.
        std::vector<LocalEpgProgramsCompanion> rows;
        XmltvParser parser(kGuideSource,
                           [&rows](LocalEpgProgramsCompanion&& row) { rows.push_back(std::move(row)); });
        for (qsizetype at = 0; at < document.size(); at += pieceSize)
            parser.feed(QByteArrayView(document).sliced(at, qMin(pieceSize, document.size() - at)));
        parser.finish();
        // Compares number, order and content of the rows in one step.
        EXPECT_EQ(rows, whole.programs) << pieceSize;
        EXPECT_EQ(parser.channelCount(), 3);
    }
}

TEST(XmltvParser, ParseAsyncGivesTheSameAnswerAsParse) {
    const QByteArray document = guide(programme("<title>Async</title>"));
    const XmltvParsedEpg parsed = test::waitFor(XmltvParser::parseAsync(document, kGuideSource));
    ASSERT_EQ(parsed.programs.size(), 1u);
    EXPECT_EQ(parsed.programs[0].title.value(), QStringLiteral("Async"));
    // The failure happens in the asynchronous call and has to reach the waiting side with its type
    // intact, so that callers can catch the same error as from parse().
    EXPECT_THROW(test::waitFor(XmltvParser::parseAsync(QByteArray("<xmltv/>"), kGuideSource)),
                 EpgFormatError);
}

}  // namespace
}  // namespace tavix
