/*
 * Checks that a programme guide is read from JSON and that its current and upcoming programmes are
 * merged into one sorted list. The merge tests build programmes from minute offsets to one base
 * time and turn the result back into the same offsets, so a case can be read as title, start and
 * end. The parsing tests share one complete programme object, which the failure table alters by
 * one key per case. A rejected value must raise an exception that carries both the kind of error
 * and the path of the key, including array indexes for nested programmes.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "json_test_support.h"
#include "models/channel_epg.h"
#include "models/json_read_error.h"

namespace tavix {
namespace {

using test::jsonObject;

// The same instant as the start time in kProgramme, so the parsing tests compare against it
// directly; changing one means changing the other. Being in UTC, it does not depend on the time
// zone of the machine.
const QDateTime kBase(QDate(2024, 5, 1), QTime(18, 0), Qt::UTC);

// Without an id, the title and start minute form one: A at minute 30 becomes "A30". Repeats of a
// title at different times therefore have different ids, so the merge cases cannot pass by
// matching ids.
EpgProgram program(const QString& title, int startMinutes, int endMinutes, const QString& id = QString()) {
    // Designated initializers have to follow the order in which the members are declared, so a
    // reordered field there breaks this call.
    return EpgProgram({
        .id = id.isEmpty() ? title + QString::number(startMinutes) : id,
        .tvgId = QStringLiteral("bbc1.uk"),
        .title = title,
        .description = QStringLiteral("about ") + title,
        .startTime = kBase.addSecs(startMinutes * 60),
        .endTime = kBase.addSecs(endMinutes * 60),
        .category = std::nullopt,
        .iconUrl = std::nullopt,
        .sourceId = QStringLiteral("src-1"),
        .createdAt = kBase,
    });
}

// Holds just what the merge table compares. The remaining fields of a merged programme are left to
// the test after it.
struct Span {
    QString title;
    int startMinutes;
    int endMinutes;
    bool operator==(const Span&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Span.
// A failing case then prints A[0,60] rather than raw bytes.
void PrintTo(const Span& s, std::ostream* os) {
    *os << s.title.toStdString() << "[" << s.startMinutes << "," << s.endMinutes << "]";
}

// The division drops leftover seconds, which loses nothing here because program() takes whole
// minutes. A start before kBase would give a negative offset.
QList<Span> spans(const QList<EpgProgram>& programs) {
    QList<Span> result;
    for (const EpgProgram& p : programs) {
        result.append({p.title(), static_cast<int>(kBase.secsTo(p.startTime()) / 60),
                       static_cast<int>(kBase.secsTo(p.endTime()) / 60)});
    }
    return result;
}

// Neighbours in start order with exactly the same title become one programme, and of several with
// the same start one remains.
TEST(ChannelEpgMerge, MergesSortsAndDropsRepeats) {
    const QString A = QStringLiteral("A"), B = QStringLiteral("B");
    struct Case {
        const char* name;
        std::optional<EpgProgram> current;
        QList<EpgProgram> future;
        QList<Span> expected;
    };
    // The equal-start row loses B although it has another title and ends later. In the gap row,
    // 0-30 and 90-120 become 0-120, which also covers the hour without a listing. In the last row,
    // A ends at the current programme's 40 rather than at the upcoming 30, and B runs from 30 to
    // the 80 of its last repeat.
    const Case cases[] = {
        {"empty guide", std::nullopt, {}, {}},
        {"one programme", program(A, 0, 30), {}, {{A, 0, 30}}},
        {"A A B A: first run merged, later A kept apart",
         program(A, 0, 30),
         {program(A, 30, 60), program(B, 60, 90), program(A, 90, 120)},
         {{A, 0, 60}, {B, 60, 90}, {A, 90, 120}}},
        {"equal starts: only the first kept",
         std::nullopt,
         {program(A, 0, 30), program(B, 0, 45)},
         {{A, 0, 30}}},
        {"a gap does not stop the merge", program(A, 0, 30), {program(A, 90, 120)}, {{A, 0, 120}}},
        {"case and blanks differ: not merged",
         std::nullopt,
         {program(A, 0, 30), program(QStringLiteral("a"), 30, 60), program(QStringLiteral("a "), 60, 90)},
         {{A, 0, 30}, {QStringLiteral("a"), 30, 60}, {QStringLiteral("a "), 60, 90}}},
        {"current after an upcoming one is placed after it",
         program(B, 60, 90),
         {program(A, 0, 30)},
         {{A, 0, 30}, {B, 60, 90}}},
        {"overlapping repeats across current and upcoming",
         program(A, 0, 40),
         {program(A, 0, 30), program(B, 30, 60), program(B, 30, 70), program(B, 60, 80)},
         {{A, 0, 40}, {B, 30, 80}}},
    };
    for (const Case& c : cases) {
        const ChannelEpg epg(c.current, c.future);
        // The case name is the only thing that tells the rows apart in the output, and a failed
        // row does not stop the later ones.
        EXPECT_EQ(spans(epg.mergedPrograms()), c.expected) << c.name;
    }
}

// Both programmes share description and source, so the id is the check that shows which of the two
// supplied the fields.
TEST(ChannelEpgMerge, MergedProgrammeKeepsTheFirstProgrammesFields) {
    const ChannelEpg epg(std::nullopt, {program(QStringLiteral("News"), 0, 30, QStringLiteral("first")),
                                        program(QStringLiteral("News"), 30, 60, QStringLiteral("second"))});
    // Has to be fatal, since first() must not be called on an empty list.
    ASSERT_EQ(epg.mergedPrograms().size(), 1);
    const EpgProgram& merged = epg.mergedPrograms().first();
    EXPECT_EQ(merged.id(), QStringLiteral("first"));
    EXPECT_EQ(merged.startTime(), kBase);
    EXPECT_EQ(merged.endTime(), kBase.addSecs(3600));
    EXPECT_EQ(merged.description(), QStringLiteral("about News"));
    EXPECT_EQ(merged.sourceId(), QStringLiteral("src-1"));
}

// Compares addresses, not contents: an equal but rebuilt list would fail.
TEST(ChannelEpgMerge, ComputedOnceAndSharedByCopies) {
    const ChannelEpg epg(program(QStringLiteral("A"), 0, 30), {program(QStringLiteral("B"), 30, 60)});
    // Copied before the list is first asked for, so the copy must also share a result computed
    // after the copying.
    const ChannelEpg copy = epg;
    const QList<EpgProgram>* first = &epg.mergedPrograms();
    EXPECT_EQ(&epg.mergedPrograms(), first);
    EXPECT_EQ(&copy.mergedPrograms(), first);
}

// The key "unknown" makes sure that extra keys do not fail the record.
constexpr const char* kProgramme = R"({"id": "p1", "tvg_id": "bbc1.uk", "title": "News",
    "description": "Headlines", "start_time": "2024-05-01T18:00:00Z", "end_time": "2024-05-01T18:30:00Z",
    "category": "News", "icon_url": "http://img/p1.png", "source_id": "src-1",
    "created_at": "2024-05-01T10:00:00Z", "unknown": 1})";

TEST(EpgProgramJson, ReadsEveryField) {
    const EpgProgram p = EpgProgram::fromJson(jsonObject(kProgramme));
    EXPECT_EQ(p.id(), QStringLiteral("p1"));
    EXPECT_EQ(p.tvgId(), QStringLiteral("bbc1.uk"));
    EXPECT_EQ(p.title(), QStringLiteral("News"));
    EXPECT_EQ(p.description(), QStringLiteral("Headlines"));
    EXPECT_EQ(p.startTime(), kBase);
    EXPECT_EQ(p.endTime(), kBase.addSecs(1800));
    EXPECT_EQ(p.category(), QStringLiteral("News"));
    EXPECT_EQ(p.iconUrl(), QStringLiteral("http://img/p1.png"));
    EXPECT_EQ(p.sourceId(), QStringLiteral("src-1"));
    // Differs from the start time, so a mix-up of the two keys would show.
    EXPECT_EQ(p.createdAt(), QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
}

// Covers null (id) as well as missing keys. The three dates stay because they have no default.
// Comparing with QString() does not tell a null string from an empty one.
TEST(EpgProgramJson, AbsentTextsDefault) {
    const EpgProgram p = EpgProgram::fromJson(jsonObject(R"({"id": null, "start_time": "2024-05-01T18:00:00Z",
        "end_time": "2024-05-01T18:30:00Z", "created_at": "2024-05-01T10:00:00Z"})"));
    EXPECT_EQ(p.id(), QString());
    EXPECT_EQ(p.tvgId(), QString());
    EXPECT_EQ(p.title(), QString());
    EXPECT_EQ(p.sourceId(), QString());
    EXPECT_FALSE(p.description().has_value());
    EXPECT_FALSE(p.category().has_value());
    EXPECT_FALSE(p.iconUrl().has_value());
}

TEST(EpgProgramJson, BadFieldsFailWithTheirKind) {
    struct Case {
        const char* key;
        QJsonValue value;  // undefined removes the key
        JsonReadError::Kind kind;
    };
    // A missing, null or wrongly typed value is a Type error; text that cannot be read as a date
    // is a Format error. Hour 25 and the empty string are both text, so they count as Format.
    const Case cases[] = {
        {"id", 5, JsonReadError::Kind::Type},
        {"tvg_id", true, JsonReadError::Kind::Type},
        {"title", QJsonArray{}, JsonReadError::Kind::Type},
        {"source_id", 1, JsonReadError::Kind::Type},
        {"description", 1, JsonReadError::Kind::Type},
        {"category", false, JsonReadError::Kind::Type},
        {"icon_url", 2, JsonReadError::Kind::Type},
        {"start_time", QJsonValue::Undefined, JsonReadError::Kind::Type},
        {"end_time", QJsonValue::Null, JsonReadError::Kind::Type},
        {"created_at", 1714557600, JsonReadError::Kind::Type},
        {"start_time", "soon", JsonReadError::Kind::Format},
        {"end_time", "2024-05-01 25:00", JsonReadError::Kind::Format},
        {"created_at", "", JsonReadError::Kind::Format},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps one case's change out of the next.
        QJsonObject json = jsonObject(kProgramme);
        if (c.value.isUndefined()) {
            json.remove(QLatin1String(c.key));
        } else {
            json.insert(QLatin1String(c.key), c.value);
        }
        try {
            (void)EpgProgram::fromJson(json);
            ADD_FAILURE() << c.key << " accepted";
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.key;
            EXPECT_EQ(e.keyPath(), QString::fromLatin1(c.key));
        }
    }
}

// Of the four upcoming entries only the object survives, and the number in "past_programs" does no
// harm.
TEST(ChannelEpgJson, ReadsCurrentAndUpcomingSkippingNonObjects) {
    const QJsonObject programme = jsonObject(kProgramme);
    QJsonObject later = programme;
    later.insert(QStringLiteral("id"), QStringLiteral("p2"));
    const QJsonObject json{
        {QStringLiteral("current_program"), programme},
        {QStringLiteral("future_programs"), QJsonArray{QStringLiteral("text"), later, 5, QJsonValue::Null}},
        {QStringLiteral("past_programs"), QJsonArray{1}},
    };
    const ChannelEpg epg = ChannelEpg::fromJson(json);
    ASSERT_TRUE(epg.currentProgram().has_value());
    EXPECT_EQ(epg.currentProgram()->id(), QStringLiteral("p1"));
    ASSERT_EQ(epg.futurePrograms().size(), 1);
    EXPECT_EQ(epg.futurePrograms().first().id(), QStringLiteral("p2"));
}

// A current programme that is no object counts as absent, whatever its type, and null stands for
// an empty upcoming list.
TEST(ChannelEpgJson, NonObjectCurrentAndAbsentUpcomingGiveNothing) {
    for (const QJsonValue& current : {QJsonValue(QJsonArray{}), QJsonValue(QJsonValue::Null),
                                      QJsonValue(QStringLiteral("x")), QJsonValue(QJsonValue::Undefined)}) {
        QJsonObject json;
        if (!current.isUndefined()) {
            json.insert(QStringLiteral("current_program"), current);
        }
        json.insert(QStringLiteral("future_programs"), QJsonValue::Null);
        const ChannelEpg epg = ChannelEpg::fromJson(json);
        EXPECT_FALSE(epg.currentProgram().has_value());
        EXPECT_TRUE(epg.futurePrograms().isEmpty());
        EXPECT_TRUE(epg.mergedPrograms().isEmpty());
    }
}

// Leniency ends at objects: once an entry is an object, its own errors fail the whole guide.
TEST(ChannelEpgJson, FailuresInsideTheGuideFailIt) {
    QJsonObject noCreated = jsonObject(kProgramme);
    noCreated.remove(QStringLiteral("created_at"));

    try {
        (void)ChannelEpg::fromJson(
            QJsonObject{{QStringLiteral("future_programs"), QJsonArray{jsonObject(kProgramme), noCreated}}},
            QStringLiteral("epg"));
        FAIL();
    } catch (const JsonReadError& e) {
        EXPECT_TRUE(e.isTypeError());
        // The path begins with the prefix passed to fromJson, and the index 1 is the position of
        // the faulty entry in the JSON array.
        EXPECT_EQ(e.keyPath(), QStringLiteral("epg.future_programs[1].created_at"));
    }
    EXPECT_THROW((void)ChannelEpg::fromJson(QJsonObject{{QStringLiteral("current_program"), noCreated}}),
                 JsonReadError);
    // Unlike null, an object in place of the upcoming list is an error.
    EXPECT_THROW(
        (void)ChannelEpg::fromJson(QJsonObject{{QStringLiteral("future_programs"), jsonObject(kProgramme)}}),
        JsonReadError);
}

}  // namespace
}  // namespace tavix
