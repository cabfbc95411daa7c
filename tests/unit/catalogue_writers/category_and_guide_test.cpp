/*
 * Runs the category and guide repositories against the fixture's database, writing through their
 * methods and reading back through their lookups or plain SQL. The category half covers upserts,
 * pruning and the links between channels and categories, with the weight on replacing the links of
 * one source: what it leaves alone, how little it writes, and that a failure undoes all of it. The
 * guide half seeds a short evening of programmes and checks the time boundaries of each lookup.
 * Repository calls are asynchronous, so each goes through waitFor before the next step relies on
 * its effect.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>

#include "data/local/repositories/local_category_repository.h"
#include "data/local/repositories/local_epg_repository.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/sqlite_connection.h"
#include "writers_test_support.h"

namespace tavix {
namespace {

LocalCategoriesCompanion category(const QString& id, const QString& source, const QString& name, qint64 order,
                                  const QString& type = QStringLiteral("movie")) {
    LocalCategoriesCompanion companion;
    companion.id = id;
    companion.sourceId = source;
    companion.name = name;
    companion.type = type;
    companion.displayOrder = order;
    return companion;
}

// Neither side has to exist: the tests link channels and categories that have no row of their own.
LocalChannelCategoriesCompanion link(const QString& channel, const QString& categoryId) {
    return LocalChannelCategoriesCompanion::insert(channel, categoryId);
}

class Categories : public ::testing::Test, protected test::CatalogueFixture {
protected:
    // A link carries no source. Replacing the links of a source finds them through its channel
    // rows, so a channel must be seeded for its links to count as that source's.
    void seedChannel(const QString& id, const QString& source) {
        run("INSERT INTO local_channels (id, source_id, source_local_ref, type, raw_name, cleaned_name, "
            "source_order, "
            "created_at, updated_at) VALUES (?, ?, ?, 'movie', 'n', 'n', 0, 0, 0)",
            {id, source, id});
    }
    // The condition is pasted into the SQL as it stands. The default "1" is true for each row and
    // so counts them all.
    int links(const QString& where = QStringLiteral("1")) {
        return scalar(QStringLiteral("SELECT count(*) FROM local_channel_categories WHERE ") + where).toInt();
    }
    std::vector<QString> names(const std::vector<LocalCategory>& list) {
        std::vector<QString> result;
        for (const LocalCategory& c : list)
            result.push_back(c.name);
        return result;
    }

    // Built from the base class's m_db, which exists by then because bases are constructed before
    // members.
    LocalCategoryRepository m_repository{m_db};
};

TEST_F(Categories, UpsertListAndOrder) {
    test::waitFor(
        m_repository.bulkUpsert({category("c1", "s1", "Beta", 2), category("c2", "s1", "Alpha", 2),
                                 category("c3", "s1", "Zed", 1, "live"), category("c4", "s2", "X", 0)}));
    // The same id again overwrites name, order and type, so c1 moves from the shared last place to
    // the first and the row count stays at 4.
    test::waitFor(m_repository.bulkUpsert({category("c1", "s1", "Gamma", 0, "series")}));
    EXPECT_EQ(scalar("SELECT count(*) FROM local_categories").toInt(), 4);

    EXPECT_EQ(names(test::waitFor(m_repository.listBySource("s1"))),
              (std::vector<QString>{"Gamma", "Zed", "Alpha"}));
    EXPECT_EQ(names(test::waitFor(m_repository.listBySource("s1", QString("series")))),
              (std::vector<QString>{"Gamma"}));
    // The limit cuts the list after sorting: the two lowest display orders, 0 and 1, remain.
    EXPECT_EQ(names(test::waitFor(m_repository.listBySource("s1", {}, 2))),
              (std::vector<QString>{"Gamma", "Zed"}));
    // The last argument names ids to leave out. An empty set leaves out nothing, while c3 and c1
    // leave Alpha alone.
    EXPECT_EQ(names(test::waitFor(m_repository.listBySource("s1", {}, {}, QSet<QString>{}))).size(), 3u);
    EXPECT_EQ(names(test::waitFor(m_repository.listBySource("s1", {}, {}, QSet<QString>{"c3", "c1"}))),
              (std::vector<QString>{"Alpha"}));
    EXPECT_EQ(test::waitFor(m_repository.getById("c4"))->name, "X");
    EXPECT_FALSE(test::waitFor(m_repository.getById("nope")).has_value());
}

// The list names the ids to keep. With c1 and c2 kept nothing goes, with c1 kept c2 goes, and an
// empty list removes what is left of the source. The category of s2 survives all three calls.
TEST_F(Categories, DeleteBySourceWhereNotIn) {
    test::waitFor(m_repository.bulkUpsert(
        {category("c1", "s1", "A", 0), category("c2", "s1", "B", 1), category("c3", "s2", "C", 0)}));
    EXPECT_EQ(test::waitFor(m_repository.deleteBySourceWhereNotIn("s1", {"c1", "c2"})), 0);
    EXPECT_EQ(test::waitFor(m_repository.deleteBySourceWhereNotIn("s1", {"c1"})), 1);
    EXPECT_EQ(test::waitFor(m_repository.deleteBySourceWhereNotIn("s1", {})), 1);
    EXPECT_EQ(scalar("SELECT group_concat(id) FROM local_categories").toString(), "c3");

    // With 1100 rows and one kept, the returned count must cover the whole deletion, 1099.
    std::vector<LocalCategoriesCompanion> many;
    for (int i = 0; i < 1100; ++i)
        many.push_back(category(QStringLiteral("m%1").arg(i), "s3", "n", i));
    test::waitFor(m_repository.bulkUpsert(many));
    EXPECT_EQ(test::waitFor(m_repository.deleteBySourceWhereNotIn("s3", {"m5"})), 1099);
}

TEST_F(Categories, ReplaceAndAddLinks) {
    seedChannel("a", "s1");
    seedChannel("b", "s1");
    seedChannel("o", "s2");
    test::waitFor(m_repository.addCategoryLinks({link("a", "k1"), link("o", "k1"), link("gone", "k1")}));
    // The link of a to k1 exists already and is passed over without an error, so three links plus
    // one new one make 4.
    test::waitFor(m_repository.addCategoryLinks({link("a", "k1"), link("b", "k2")}));
    EXPECT_EQ(links(), 4);

    // Removes a:k1 and b:k2, the links held by channels of s1, before b:k3 is the one left for
    // that source.
    test::waitFor(m_repository.replaceCategoryLinks("s1", {link("b", "k3")}));
    // Links of the other source and of vanished channels stay.
    EXPECT_EQ(links("channel_id = 'o'"), 1);
    EXPECT_EQ(links("channel_id = 'gone'"), 1);
    EXPECT_EQ(links("channel_id IN ('a', 'b')"), 1);

    // Unlike adding, replacing does not tolerate the same pair twice in its list. The call fails
    // as a whole, so the b:k3 link of the step before is still there.
    EXPECT_THROW(test::waitFor(m_repository.replaceCategoryLinks("s1", {link("a", "k9"), link("a", "k9")})),
                 DbError);
    EXPECT_EQ(links("channel_id = 'b' AND category_id = 'k3'"), 1);

    // An empty list is a valid replacement and clears the links of the source's channels.
    test::waitFor(m_repository.replaceCategoryLinks("s1", {}));
    EXPECT_EQ(links("channel_id IN ('a', 'b')"), 0);
}

TEST_F(Categories, ReplacingLinksWritesOnlyWhatChanged) {
    for (int i = 0; i < 5; ++i)
        seedChannel(QStringLiteral("c%1").arg(i), "s1");
    std::vector<LocalChannelCategoriesCompanion> all;
    for (int i = 0; i < 5; ++i)
        all.push_back(link(QStringLiteral("c%1").arg(i), i % 2 ? "odd" : "even"));
    test::waitFor(m_repository.replaceCategoryLinks("s1", all));

    QStringList statements;
    // The observer goes onto the writer connection, where the replacement's statements run. It is
    // installed after the first replacement, so that one's inserts are not counted.
    std::function<void(SqliteConnection&)> install = [&statements](SqliteConnection& connection) {
        connection.setStatementObserver([&statements](const QString& sql) { statements << sql; });
    };
    test::waitFor(m_db->runOnWriter<void>(install));
    // Counts statements whose text begins with INSERT or DELETE, so reads and transaction
    // statements do not add to it.
    const auto writes = [&statements]() {
        return statements.filter(QRegularExpression(QStringLiteral("^(INSERT|DELETE)"))).size();
    };

    // The same links in another order: nothing to write.
    std::reverse(all.begin(), all.end());
    test::waitFor(m_repository.replaceCategoryLinks("s1", all));
    EXPECT_EQ(writes(), 0);

    // One link moves, one goes, one channel gains a second category.
    all = {link("c0", "even"), link("c1", "odd"), link("c2", "odd"), link("c3", "odd"), link("c3", "extra")};
    test::waitFor(m_repository.replaceCategoryLinks("s1", all));
    EXPECT_EQ(writes(), 2);  // one delete and one insert statement
    EXPECT_EQ(scalar("SELECT group_concat(pair) FROM (SELECT channel_id || ':' || category_id AS pair FROM "
                     "local_channel_categories ORDER BY pair)")
                  .toString(),
              QStringLiteral("c0:even,c1:odd,c2:odd,c3:extra,c3:odd"));
    // The observer holds a reference to the local list above, while the connection belongs to the
    // fixture and outlives this function. It must be taken off before the list goes out of scope.
    std::function<void(SqliteConnection&)> uninstall = [](SqliteConnection& connection) {
        connection.setStatementObserver({});
    };
    test::waitFor(m_db->runOnWriter<void>(uninstall));
}

// Channel x has no row, so its link does not belong to s1 and is not among those deleted first.
// Inserting x:k2 therefore meets the existing pair.
TEST_F(Categories, AFailedReplacementOnItsOwnLeavesTheLinksAsTheyWere) {
    seedChannel("a", "s1");
    seedChannel("b", "s1");
    test::waitFor(m_repository.replaceCategoryLinks("s1", {link("a", "k1"), link("b", "k1")}));
    // "x" is linked already by another source's writer: inserting it again
    // fails after the stale links were deleted, and the delete rolls back.
    run("INSERT INTO local_channel_categories (channel_id, category_id) VALUES ('x', 'k2')");
    EXPECT_THROW(test::waitFor(m_repository.replaceCategoryLinks("s1", {link("a", "k9"), link("x", "k2")})),
                 DbError);
    // Both old links are back and the k9 link, which stood before the failing one in the list, is
    // gone too.
    EXPECT_EQ(links("channel_id IN ('a', 'b') AND category_id = 'k1'"), 2);
    EXPECT_EQ(links("category_id = 'k9'"), 0);
}

TEST_F(Categories, ManyNewLinksLeaveTheLinkIndexesAsTheyWere) {
    const auto indexes = [this]() {
        // Joins name and definition of each index into one text, so a missing or altered index
        // shows up as a difference. An automatic index has no SQL text, which makes its entry
        // null, and group_concat skips nulls.
        return scalar(
                   "SELECT group_concat(name || ':' || sql, ' | ') FROM (SELECT name, sql FROM sqlite_master "
                   "WHERE type = 'index' AND tbl_name = 'local_channel_categories' ORDER BY name)")
            .toString();
    };
    const QString before = indexes();
    // Makes sure the comparison covers the category index and not two empty texts.
    ASSERT_TRUE(before.contains("idx_channel_categories_category"));
    std::vector<LocalChannelCategoriesCompanion> many;
    for (int i = 0; i < 20001; ++i)
        many.push_back(link(QStringLiteral("ch%1").arg(i), i % 3 ? "k1" : "k2"));

    // A failure after the indexes were dropped rolls them back too.
    std::vector<LocalChannelCategoriesCompanion> broken = many;
    // A link without any field set, placed last, so that the failure comes after 20000 sound
    // links.
    broken.back() = LocalChannelCategoriesCompanion();
    EXPECT_THROW(test::waitFor(m_repository.replaceCategoryLinks("s1", broken)), DbError);
    EXPECT_EQ(indexes(), before);

    test::waitFor(m_repository.replaceCategoryLinks("s1", many));
    EXPECT_EQ(indexes(), before);
    EXPECT_EQ(scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    // INDEXED BY makes SQLite fail the query if it can't use that index, so the count shows the
    // index is filled. Every third i from 0 to 20000 has k2, which gives 6667.
    EXPECT_EQ(
        scalar("SELECT count(*) FROM local_channel_categories INDEXED BY idx_channel_categories_category "
               "WHERE category_id = 'k2'")
            .toInt(),
        6667);
}

// Both writers get the caller's executor and so write inside its transaction. The later exception
// has to undo them although each had finished, which would not happen had either committed on its
// own.
TEST_F(Categories, WritersJoinTheCallersTransaction) {
    seedChannel("a", "s1");
    AppDatabase* db = m_db.get();
    LocalCategoryRepository* repository = &m_repository;
    EXPECT_THROW(test::waitFor(db->transaction<void>([repository](DbExecutor& tx) -> QCoro::Task<void> {
                     auto upsert = repository->bulkUpsert({category("c1", "s1", "A", 0)}, &tx);
                     co_await upsert;
                     auto replace = repository->replaceCategoryLinks("s1", {link("a", "c1")}, &tx);
                     co_await replace;
                     throw std::runtime_error("later step failed");
                 })),
                 std::runtime_error);
    EXPECT_EQ(scalar("SELECT count(*) FROM local_categories").toInt(), 0);
    EXPECT_EQ(links(), 0);
}

TEST_F(Categories, LookupsAcrossChunks) {
    test::waitFor(
        m_repository.bulkUpsert({category("k1", "s1", "Drama", 2), category("k2", "s1", "Action", 1),
                                 category("k3", "s1", "Comedy", 2)}));
    std::vector<LocalChannelCategoriesCompanion> all;
    QStringList ids;
    // Even channels are linked to k2 and odd ones to k1, 600 each. Channel ch0 gains k1 and k3
    // below and ends with three categories.
    for (int i = 0; i < 1200; ++i) {
        const QString id = QStringLiteral("ch%1").arg(i);
        ids << id;
        all.push_back(link(id, i % 2 ? "k1" : "k2"));
    }
    all.push_back(link("ch0", "k1"));
    all.push_back(link("ch0", "k3"));
    test::waitFor(m_repository.addCategoryLinks(all));
    // Asks for ch0 a second time, at the far end of the list, and for a channel without links. The
    // first must not double its names, and the second gets no entry, so 1200 remain.
    ids << "ch0"
        << "unlinked";

    const auto names = test::waitFor(m_repository.getCategoryNamesByChannelIds(ids));
    EXPECT_EQ(names.size(), 1200);
    // The names come sorted, not in the order ch0 was linked, which was k2, k1, k3.
    EXPECT_EQ(names.value("ch0"), (QStringList{"Action", "Comedy", "Drama"}));
    EXPECT_EQ(names.value("ch1199"), (QStringList{"Drama"}));
    EXPECT_FALSE(names.contains("unlinked"));
    EXPECT_TRUE(test::waitFor(m_repository.getCategoryNamesByChannelIds({})).isEmpty());

    // ch0 is reached through both k1 and k3 but is counted once in the set.
    const QSet<QString> channels = test::waitFor(m_repository.getChannelIdsByCategoryIds({"k1", "k3"}));
    EXPECT_EQ(channels.size(), 601);  // the odd channels plus ch0
    EXPECT_TRUE(channels.contains("ch0"));
    EXPECT_TRUE(test::waitFor(m_repository.getChannelIdsByCategoryIds({})).isEmpty());
}

// Guide ---------------------------------------------------------------------

QDateTime at(const QString& text) {
    // The trailing Z of the texts makes the time UTC, so the results do not depend on the
    // machine's time zone.
    return QDateTime::fromString(text, Qt::ISODate);
}

// The id is made of source, guide id and start, so a programme with the same three replaces the
// earlier one on upsert, whatever its end or title. The description is left unset.
LocalEpgProgramsCompanion programme(const QString& source, const QString& tvg, const QString& start,
                                    const QString& end, const QString& title) {
    LocalEpgProgramsCompanion companion;
    companion.id = source + "|" + tvg + "|" + start;
    companion.sourceId = source;
    companion.tvgId = tvg;
    companion.title = title;
    companion.startTime = at(start);
    companion.endTime = at(end);
    return companion;
}

// Source s1 has four programmes back to back from 19:00 to 23:00. Source s2 uses the same guide id
// with one programme from 20:30 to 21:30, so a lookup that ignored the source would mix them.
class Guide : public ::testing::Test, protected test::CatalogueFixture {
protected:
    Guide() {
        // Members are initialised before the constructor body runs, so the repository is ready
        // although it is declared further down.
        test::waitFor(m_repository.bulkUpsert({
            programme("s1", "bbc", "2026-01-05T19:00:00Z", "2026-01-05T20:00:00Z", "Early"),
            programme("s1", "bbc", "2026-01-05T20:00:00Z", "2026-01-05T21:00:00Z", "Eight"),
            programme("s1", "bbc", "2026-01-05T21:00:00Z", "2026-01-05T22:00:00Z", "Nine"),
            programme("s1", "bbc", "2026-01-05T22:00:00Z", "2026-01-05T23:00:00Z", "Ten"),
            programme("s2", "bbc", "2026-01-05T20:30:00Z", "2026-01-05T21:30:00Z", "Other"),
        }));
    }
    QString title(const std::optional<LocalEpgProgram>& program) { return program ? program->title : "-"; }

    LocalEpgRepository m_repository{m_db};
};

// A programme runs from its start up to but not including its end: at 20:00:00 Early is over and
// Eight is on, and at 20:59:59 it still is. Before the first programme there is a next but no
// current one, and at 23:00:00 there is neither.
TEST_F(Guide, NowAndNextBoundaries) {
    struct Case {
        const char* instant;
        const char* now;
        const char* next;
    };
    const Case cases[] = {
        {"2026-01-05T18:59:00Z", "-", "Early"},    {"2026-01-05T20:00:00Z", "Eight", "Nine"},
        {"2026-01-05T20:59:59Z", "Eight", "Nine"}, {"2026-01-05T21:00:00Z", "Nine", "Ten"},
        {"2026-01-05T23:00:00Z", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instant);
        const auto answer = test::waitFor(m_repository.getNowAndNextBatch({{"s1", "bbc"}}, at(c.instant)));
        // A pair gets its entry even when nothing is on and nothing follows, as at 23:00.
        ASSERT_EQ(answer.size(), 1);
        const EpgNowAndNext entry = answer.value(LocalEpgRepository::batchKey("s1", "bbc"));
        EXPECT_EQ(title(entry.now), c.now);
        EXPECT_EQ(title(entry.next), c.next);
    }
}

TEST_F(Guide, NowAndNextBatchAcrossSourcesAndManyChannels) {
    // One pair is given twice and one has no programmes. The repeat collapses and the empty one
    // still counts, so 3 plus 1200 makes 1203 entries.
    std::vector<std::pair<QString, QString>> pairs{
        {"s1", "bbc"}, {"s2", "bbc"}, {"s1", "bbc"}, {"s2", "none"}};
    for (int i = 0; i < 1200; ++i)
        pairs.emplace_back("s1", QStringLiteral("x%1").arg(i));
    const auto answer = test::waitFor(m_repository.getNowAndNextBatch(pairs, at("2026-01-05T20:45:00Z")));
    EXPECT_EQ(answer.size(), 1203);
    EXPECT_EQ(title(answer.value(LocalEpgRepository::batchKey("s2", "bbc")).now), "Other");
    EXPECT_EQ(title(answer.value(LocalEpgRepository::batchKey("s1", "bbc")).now), "Eight");
    // Each source's next programme is its own.
    EXPECT_EQ(title(answer.value(LocalEpgRepository::batchKey("s1", "bbc")).next), "Nine");
    EXPECT_EQ(title(answer.value(LocalEpgRepository::batchKey("s2", "bbc")).next), "-");
    // QHash::value also returns an empty entry for a missing key, so it is the size check above
    // that shows this pair is present.
    EXPECT_EQ(answer.value(LocalEpgRepository::batchKey("s2", "none")), EpgNowAndNext{});
    EXPECT_TRUE(test::waitFor(m_repository.getNowAndNextBatch({}, at("2026-01-05T20:45:00Z"))).isEmpty());
    // The null character between the parts keeps pairs such as "a", "bc" and "ab", "c" from
    // sharing a key.
    EXPECT_EQ(LocalEpgRepository::batchKey("a", "b"), QString("a") + QChar(0) + "b");
}

TEST_F(Guide, ProgrammesOfAChannelOverlapTheSpan) {
    // Early ends exactly where the span begins and Ten starts exactly where it ends. Touching is
    // not overlapping, so both stay out.
    const auto list = test::waitFor(m_repository.getProgramsForChannel(
        "s1", "bbc", at("2026-01-05T20:00:00Z"), at("2026-01-05T22:00:00Z")));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].title, "Eight");
    EXPECT_EQ(list[1].title, "Nine");
    // Eight has begun before this span and Nine ends after it. A partial overlap is enough for
    // both.
    const auto overlap = test::waitFor(m_repository.getProgramsForChannel(
        "s1", "bbc", at("2026-01-05T20:30:00Z"), at("2026-01-05T21:30:00Z")));
    EXPECT_EQ(overlap.size(), 2u);
}

TEST_F(Guide, UpsertOverwritesButKeepsAnOmittedDescription) {
    LocalEpgProgramsCompanion described =
        programme("s1", "bbc", "2026-01-05T20:00:00Z", "2026-01-05T21:00:00Z", "Eight");
    described.description = std::optional<QString>("About eight");
    test::waitFor(m_repository.bulkUpsert({described}));
    // Same source, guide id and start, so this hits the stored row. Title and end change, while
    // the description, not set here, must not be blanked.
    test::waitFor(m_repository.bulkUpsert(
        {programme("s1", "bbc", "2026-01-05T20:00:00Z", "2026-01-05T21:15:00Z", "Eight (extended)")}));
    // A span of one minute from 20:00 is enough to single out this row, as Early has just ended.
    const auto list = test::waitFor(m_repository.getProgramsForChannel(
        "s1", "bbc", at("2026-01-05T20:00:00Z"), at("2026-01-05T20:01:00Z")));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].title, "Eight (extended)");
    EXPECT_EQ(list[0].description, std::optional<QString>("About eight"));
    EXPECT_EQ(list[0].endTime, at("2026-01-05T21:15:00Z"));
}

TEST_F(Guide, PruneKeepsTheBoundsAndOtherSources) {
    // The range is tested against the start time and includes both ends. Early at 19:00 and Ten at
    // 22:00 go, while Eight at 20:00 and Nine at 21:00 stay.
    const qint64 deleted = test::waitFor(
        m_repository.deleteOutsideStartRange("s1", at("2026-01-05T20:00:00Z"), at("2026-01-05T21:00:00Z")));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(scalar("SELECT group_concat(title, ',') FROM (SELECT title FROM local_epg_programs ORDER BY "
                     "start_time)")
                  .toString(),
              "Eight,Other,Nine");
}

}  // namespace
}  // namespace tavix
