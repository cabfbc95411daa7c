/*
 * Feeds lists of channel rows to the repository's diffApply on a SQLite database and checks the
 * table, the full-text index, its triggers and the returned statistics. Incoming rows are matched
 * to stored ones by source, type and source reference, not by id. A typical test therefore applies
 * one list, applies a second with the same references under another id prefix, and looks at which
 * ids and values survive. Each apply is awaited before the next query, so the steps of a test run
 * strictly in order.
 */
#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

#include "data/local/repositories/local_channel_repository.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/sqlite_connection.h"
#include "writers_test_support.h"

namespace tavix {
namespace {

// The last insert argument is the listing position, read from the reference: "7" gives 7, and a
// reference that is no number gives 0. The source is fixed to s1.
LocalChannelsCompanion row(const QString& id, const QString& type, const QString& ref,
                           const QString& name = {}) {
    const QString title = name.isEmpty() ? QStringLiteral("Title ") + ref : name;
    LocalChannelsCompanion companion =
        LocalChannelsCompanion::insert(id, QStringLiteral("s1"), ref, type, title, title, ref.toLongLong());
    // Lower-cased here because the repository is handed the search name ready made; "New Name" is
    // later read back as "new name".
    companion.searchName = std::optional<QString>(title.toLower());
    return companion;
}

// References run from "0" to count - 1 whatever the prefix. rows("movie", 3, "a") and
// rows("movie", 3, "b") therefore describe the same three channels under different ids, which is
// how the tests play a re-sync.
std::vector<LocalChannelsCompanion> rows(const QString& type, int count, const QString& idPrefix,
                                         const QString& name = {},
                                         const QString& source = QStringLiteral("s1")) {
    std::vector<LocalChannelsCompanion> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(row(idPrefix + QString::number(i), type, QString::number(i), name));
        // row() has already written s1, so another source has to replace it afterwards.
        result.back().sourceId = source;
    }
    return result;
}

class DiffApply : public ::testing::Test, protected test::CatalogueFixture {
protected:
    // Sharing the fixture's clock lets the tests compare written times with m_clock->nowSeconds()
    // exactly.
    DiffApply() { m_repository.setClock(m_clock); }

    // Blocks until the apply has ended and lets its exception through, which the failure tests
    // rely on. The source argument names the source being synced; it does not set sourceId on the
    // rows, so a test for s2 has to give it both here and to rows().
    DiffStats apply(std::vector<LocalChannelsCompanion> incoming, bool skipDeletes = false,
                    const QString& source = QStringLiteral("s1")) {
        return test::waitFor(m_repository.diffApply(std::move(incoming), source, skipDeletes));
    }
    // The condition is pasted into the SQL as text. The default "1" is true for every row, so a
    // plain count() covers all sources.
    int count(const QString& where = QStringLiteral("1")) {
        return scalar(QStringLiteral("SELECT count(*) FROM local_channels WHERE ") + where).toInt();
    }
    // Terms are given in lower case although the titles are not: "zebra" is expected to find
    // "Zebra Crossing".
    int ftsHits(const QString& term) {
        return scalar(
                   QStringLiteral("SELECT count(*) FROM local_channels_fts WHERE local_channels_fts MATCH ?"),
                   {term})
            .toInt();
    }
    // Reads the schema itself, so a trigger that was dropped and not created again shows as a
    // lower number. The tests expect 3 after an apply, whether it was small, large or failed.
    int triggers() {
        return scalar(
                   QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                  "'local_channels_fts_%'"))
            .toInt();
    }

    // Records the statements the writer connection runs from now on.
    void recordStatements() {
        // The observer has to sit on the connection that executes the upserts, so it is installed
        // by a job run on the writer.
        std::function<void(SqliteConnection&)> install = [this](SqliteConnection& connection) {
            connection.setStatementObserver([this](const QString& sql) {
                // The list is filled from the observer and read by the test, which may be on
                // different threads, so both sides take the lock.
                QMutexLocker lock(&m_statementsLock);
                m_statements += sql;
            });
        };
        // Waiting here ensures the observer is in place before the next statement is sent.
        test::waitFor(m_db->runOnWriter<void>(install));
    }
    // The recording is never cleared, so a caller takes the number before and after a step and
    // compares the difference.
    int statementsStartingWith(const QString& head) {
        QMutexLocker lock(&m_statementsLock);
        int count = 0;
        for (const QString& sql : std::as_const(m_statements))
            count += sql.startsWith(head) ? 1 : 0;
        return count;
    }
    // An update in place keeps SQLite's rowid, while a delete followed by an insert may keep the
    // id and still change it. This tells the two apart.
    qint64 rowIdOf(const QString& id) {
        return scalar("SELECT rowid FROM local_channels WHERE id = ?", {id}).toLongLong();
    }

    LocalChannelRepository m_repository{m_db};
    QMutex m_statementsLock;
    QStringList m_statements;
};

// One statement carries up to 40 rows, so the expected number is rows / 40 rounded up: 40 gives 1,
// 41 gives 2, 81 gives 3. Each case applies three times: new rows, changed rows, then the same
// rows again.
TEST_F(DiffApply, FortyRowsMakeOneUpsertStatement) {
    struct Case {
        int rows;
        int statements;
    };
    // The blank and bracket at the end keep statements for tables whose names merely begin the
    // same way, such as local_channels_fts, out of the count.
    const QString upsert = QStringLiteral("INSERT INTO local_channels (");
    recordStatements();
    for (const Case c : {Case{1, 1}, Case{40, 1}, Case{41, 2}, Case{80, 2}, Case{81, 3}}) {
        SCOPED_TRACE(c.rows);
        run("DELETE FROM local_channels");
        const int before = statementsStartingWith(upsert);
        apply(rows("movie", c.rows, "m"));
        EXPECT_EQ(statementsStartingWith(upsert) - before, c.statements);
        // A re-sync that changes every row takes as many; one that changes
        // nothing sends no row.
        std::vector<LocalChannelsCompanion> changed = rows("movie", c.rows, "n");
        // The new prefix alone would not make these rows differ, since ids take no part in the
        // comparison; the stream address does.
        for (LocalChannelsCompanion& row : changed)
            row.streamUrl =
                std::optional<QString>(QStringLiteral("http://moved/") + row.sourceLocalRef.value());
        const int again = statementsStartingWith(upsert);
        apply(changed);
        EXPECT_EQ(statementsStartingWith(upsert) - again, c.statements);
        // The list still carries ids starting with n while the table holds those starting with m.
        // Zero statements shows that a differing id does not count as a change.
        const int unchanged = statementsStartingWith(upsert);
        apply(changed);
        EXPECT_EQ(statementsStartingWith(upsert) - unchanged, 0);
        EXPECT_EQ(count(), c.rows);
    }
}

TEST_F(DiffApply, KnownRowsAreUpdatedInPlaceAndStaySearchable) {
    // Under and over the size at which the full-text index is rebuilt.
    for (const int size : {3, 600}) {
        SCOPED_TRACE(size);
        // The database lasts through the loop; without this the pass with 600 rows would find the
        // three rows of the first pass.
        run("DELETE FROM local_channels");
        apply(rows("movie", size, "a", "Old Name"));
        const qint64 firstRow = rowIdOf("a0");
        // Written by SQL because the incoming list carries none of these values. The second list
        // renames a1 as well but brings no TMDB id for it, so the stored values have to survive
        // the rename.
        run("UPDATE local_channels SET tmdb_id = 42, tmdb_certification_age = 6, tmdb_is_kids_safe = 1, "
            "tmdb_genres = '[16]' WHERE id = 'a1'");

        std::vector<LocalChannelsCompanion> again = rows("movie", size, "b", "New Name");
        again[0].year = std::optional<qint64>(1999);
        again[0].quality = QStringLiteral("FHD");
        apply(again);

        // The same row, not a replacement: rowid, id and stored TMDB data kept.
        EXPECT_EQ(rowIdOf("a0"), firstRow);
        EXPECT_EQ(count("id LIKE 'b%'"), 0);
        EXPECT_EQ(count(), size);
        const SqlRows changed = test::waitFor(
            m_db->select("SELECT raw_name, search_name, year, quality FROM local_channels WHERE id = 'a0'"));
        EXPECT_EQ(changed.front().at(0).toString(), "New Name");
        EXPECT_EQ(changed.front().at(1).toString(), "new name");
        EXPECT_EQ(changed.front().at(2).toLongLong(), 1999);
        EXPECT_EQ(changed.front().at(3).toString(), "FHD");
        const SqlRows kept = test::waitFor(
            m_db->select("SELECT tmdb_id, tmdb_certification_age, tmdb_is_kids_safe, tmdb_genres FROM "
                         "local_channels WHERE id = 'a1'"));
        EXPECT_EQ(kept.front().at(0).toLongLong(), 42);
        EXPECT_EQ(kept.front().at(1).toLongLong(), 6);
        EXPECT_EQ(kept.front().at(2).toLongLong(), 1);
        EXPECT_EQ(kept.front().at(3).toString(), "[16]");
        // The index holds each row once, under its new name only.
        EXPECT_EQ(ftsHits("new"), size);
        EXPECT_EQ(ftsHits("old"), 0);
        // The total also catches a stale entry that matches neither of the two terms.
        EXPECT_EQ(scalar("SELECT count(*) FROM local_channels_fts").toInt(), size);
        EXPECT_EQ(triggers(), 3);
    }
}

// The type is part of the key. Row c has reference 1 like a, but as a series it finds no partner:
// c is inserted and a deleted. Row d matches b, and e is new, which makes two inserts and one
// delete. Row e also keeps the movie type from arriving empty, in which case a would have been
// guarded from deletion.
TEST_F(DiffApply, ARowMovingToAnotherTypeIsANewRowAndTheOldOneGoes) {
    apply({row("a", "movie", "1", "Shared Ref"), row("b", "series", "2")});
    const DiffStats stats =
        apply({row("c", "series", "1", "Shared Ref"), row("d", "series", "2"), row("e", "movie", "3")});
    EXPECT_EQ(stats.inserted(), 2);
    EXPECT_EQ(stats.deleted(), 1);
    // The map leads from an incoming id to the id in the table: a new row to itself, a matched one
    // to the stored id.
    EXPECT_EQ(stats.idRemap().value("c"), "c");
    EXPECT_EQ(stats.idRemap().value("d"), "b");
    EXPECT_EQ(count("id = 'a'"), 0);
    EXPECT_EQ(count("id IN ('b', 'c', 'e')"), 3);
    // Both a and c bear this name, so a single hit means that the index entry of a went with its
    // row.
    EXPECT_EQ(ftsHits("shared"), 1);
}

TEST_F(DiffApply, ANewRowWithAnotherSourcesIdFailsAndLeavesThatRowAlone) {
    // s2 is needed twice: in the rows and as the source being synced.
    apply(rows("movie", 1, "taken", "Other", "s2"), false, "s2");
    const qint64 before = rowIdOf("taken0");
    // A new key of s1 arriving with the id of s2's row: replacing would
    // delete the other source's row; the apply refuses instead.
    EXPECT_THROW(apply({row("taken0", "movie", "7")}), DbError);
    EXPECT_EQ(rowIdOf("taken0"), before);
    EXPECT_EQ(scalar("SELECT source_id FROM local_channels WHERE id = 'taken0'").toString(), "s2");
    EXPECT_EQ(count(), 1);
}

// Covers three cases of the TMDB id on a re-sync. Row a1 has 550 stored and gets none, so 550
// stays; a2 has 77 stored and gets 603, which replaces it; a0 has none on either side and stays
// null.
TEST_F(DiffApply, FirstSyncInsertsAndResyncKeepsStoredIdsAndTmdbIds) {
    const DiffStats first = apply(rows("movie", 3, "a"));
    EXPECT_EQ(first.toString(), "DiffStats(inserted: 3, updated: 0, deleted: 0)");
    run("UPDATE local_channels SET tmdb_id = 550 WHERE source_local_ref = '1'");

    std::vector<LocalChannelsCompanion> again = rows("movie", 3, "b");
    again[2].tmdbId = std::optional<qint64>(603);
    run("UPDATE local_channels SET tmdb_id = 77 WHERE source_local_ref = '2'");
    const DiffStats second = apply(again);

    EXPECT_EQ(second.inserted(), 0);
    // Matched rows are counted, not changed ones: b0 brings the same content as a0 and is still
    // among the three.
    EXPECT_EQ(second.updated(), 3);
    EXPECT_EQ(second.idRemap().value("b0"), "a0");
    EXPECT_EQ(second.idRemap().value("b1"), "a1");
    EXPECT_EQ(count("id LIKE 'a%'"), 3);
    EXPECT_EQ(scalar("SELECT tmdb_id FROM local_channels WHERE id = 'a1'").toLongLong(), 550);
    // An incoming id wins over the stored one.
    EXPECT_EQ(scalar("SELECT tmdb_id FROM local_channels WHERE id = 'a2'").toLongLong(), 603);
    EXPECT_TRUE(scalar("SELECT tmdb_id FROM local_channels WHERE id = 'a0'").isNull());
}

// Age, kids flag and genres belong to one TMDB id. Row a0 comes without an id, keeps 10 and with
// it the three values; a1 changes from 10 to 11, so the values stored for 10 have to go.
TEST_F(DiffApply, ClassificationSurvivesAResyncOfTheSameTitleButNotACorrectedOne) {
    apply(rows("movie", 2, "a"));
    run("UPDATE local_channels SET tmdb_id = 10, tmdb_certification_age = 16, tmdb_is_kids_safe = 0, "
        "tmdb_genres = '[27]', tmdb_validated_at = 5");
    std::vector<LocalChannelsCompanion> again = rows("movie", 2, "b");
    again[1].tmdbId = std::optional<qint64>(11);
    // Moves the time on so that a value written by the second apply can be told from one left by
    // the first.
    m_clock->advance(std::chrono::seconds(90));
    apply(again);

    const SqlRows kept = test::waitFor(m_db->select(
        "SELECT tmdb_certification_age, tmdb_is_kids_safe, tmdb_genres, tmdb_validated_at, created_at FROM "
        "local_channels WHERE id = 'a0'"));
    EXPECT_EQ(kept.front().at(0).toLongLong(), 16);
    EXPECT_EQ(kept.front().at(1).toLongLong(), 0);
    EXPECT_EQ(kept.front().at(2).toString(), "[27]");
    // Still due for re-validation on its schedule.
    EXPECT_TRUE(kept.front().at(3).isNull());
    // created_at is expected to hold the time of the second apply, 90 seconds after the row was
    // first inserted.
    EXPECT_EQ(kept.front().at(4).toLongLong(), m_clock->nowSeconds());

    const SqlRows changed = test::waitFor(m_db->select(
        "SELECT tmdb_certification_age, tmdb_is_kids_safe, tmdb_genres FROM local_channels WHERE id = 'a1'"));
    EXPECT_TRUE(changed.front().at(0).isNull());
    EXPECT_TRUE(changed.front().at(1).isNull());
    EXPECT_TRUE(changed.front().at(2).isNull());
}

// Deletion is decided per type. One movie arrives, so the other two movies count as vanished and
// go; no live row arrives, so both stored ones stay and the type is reported.
TEST_F(DiffApply, WipeGuardKeepsATypeThatArrivesEmpty) {
    std::vector<LocalChannelsCompanion> stored = rows("movie", 3, "m");
    for (auto& live : rows("live", 2, "l"))
        stored.push_back(live);
    apply(stored);

    const DiffStats stats = apply({row("m0", "movie", "0")});
    EXPECT_EQ(stats.deleted(), 2);
    EXPECT_EQ(stats.wipeGuarded(), QStringList{"live"});
    EXPECT_EQ(stats.toString(), "DiffStats(inserted: 0, updated: 1, deleted: 2, wipeGuarded: [live])");
    EXPECT_EQ(count("type = 'live'"), 2);
    EXPECT_EQ(count("type = 'movie'"), 1);
}

TEST_F(DiffApply, EmptyListDeletesNothingAndGuardsEveryStoredType) {
    std::vector<LocalChannelsCompanion> stored = rows("live", 2, "l");
    stored.push_back(row("m", "movie", "9"));
    apply(stored);

    const DiffStats stats = apply({});
    EXPECT_EQ(stats.toString(), "DiffStats(inserted: 0, updated: 0, deleted: 0, wipeGuarded: [live, movie])");
    // With deletes skipped there is nothing to guard, so the same empty list reports no type.
    const DiffStats skipped = apply({}, true);
    EXPECT_EQ(skipped.toString(), "DiffStats(inserted: 0, updated: 0, deleted: 0)");
    EXPECT_EQ(count(), 3);
}

// Row x matches m0 and y is new. The other three stored rows are missing from the list but stay,
// which gives 4 + 1 = 5.
TEST_F(DiffApply, SkipDeletesKeepsVanishedRows) {
    apply(rows("movie", 4, "m"));
    const DiffStats stats = apply({row("x", "movie", "0"), row("y", "movie", "99")}, true);
    EXPECT_EQ(stats.inserted(), 1);
    EXPECT_EQ(stats.updated(), 1);
    EXPECT_EQ(stats.deleted(), 0);
    EXPECT_TRUE(stats.wipeGuarded().isEmpty());
    EXPECT_EQ(count(), 5);
}

// The first row is counted as an insert and the second, finding its key taken, as an update. The
// statistics therefore add up to the incoming rows, two here, and not to the one row in the table.
TEST_F(DiffApply, DuplicateKeysAreBothWrittenAndTheLaterWins) {
    const DiffStats stats = apply({row("a", "movie", "1", "First"), row("b", "movie", "1", "Second")});
    EXPECT_EQ(stats.inserted(), 1);
    EXPECT_EQ(stats.updated(), 1);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(scalar("SELECT raw_name FROM local_channels").toString(), "Second");
}

TEST_F(DiffApply, EachRowsListingPositionIsReportedUnderItsTableId) {
    apply(rows("movie", 3, "a"));
    std::vector<LocalChannelsCompanion> next = rows("movie", 4, "b");
    next[0].sourceOrder = qint64(5);  // moved
    next[2].sourceOrder = qint64(8);  // given twice: the later row's position stays
    // The copy keeps type and reference and thus the key; only its id and position differ, so it
    // too ends up as a2.
    LocalChannelsCompanion twice = next[2];
    twice.id = QStringLiteral("b2-again");
    twice.sourceOrder = qint64(9);
    next.push_back(twice);
    const DiffStats stats = apply(next);

    // Matched rows appear under their stored id and the new one under its own. a1 is listed
    // although its position did not move, and a2 has 9 from the later of its two rows.
    const QHash<QString, qint64> expected{{"a0", 5}, {"a1", 1}, {"a2", 9}, {"b3", 3}};
    EXPECT_EQ(stats.sourceOrders(), expected);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(scalar("SELECT source_order FROM local_channels WHERE id = ?", {it.key()}).toLongLong(),
                  it.value())
            << it.key().toStdString();
}

// n and o0 share type and reference, yet n is an insert because the source belongs to the key. o1
// is missing from the list and stays, since only rows of the synced source can be deleted.
TEST_F(DiffApply, OtherSourcesAreNeitherMatchedNorDeleted) {
    apply(rows("movie", 2, "o", {}, "s2"), false, "s2");
    const DiffStats stats = apply({row("n", "movie", "0")});
    EXPECT_EQ(stats.inserted(), 1);
    EXPECT_EQ(count("source_id = 's2'"), 2);
}

TEST_F(DiffApply, ChunkBoundariesWriteEveryRow) {
    // 40 rows per statement: 41 rows need a second, one-row statement; 1001
    // vanished rows need three delete statements.
    for (const int size : {39, 40, 41, 81}) {
        // 39 and 40 rows fit one statement; 81 fill two and leave a single row for a third.
        SCOPED_TRACE(size);
        run("DELETE FROM local_channels");
        const DiffStats stats = apply(rows("live", size, "c"));
        EXPECT_EQ(stats.inserted(), size);
        EXPECT_EQ(count(), size);
    }
    run("DELETE FROM local_channels");
    apply(rows("series", 1002, "s"));
    // One series row has to come back, or the wipe guard would hold back all the deletes this step
    // is about.
    const DiffStats stats = apply({row("s0", "series", "0")});
    EXPECT_EQ(stats.deleted(), 1001);
    EXPECT_EQ(count(), 1);
}

TEST_F(DiffApply, FullTextIndexFollowsSmallAndLargeSyncs) {
    struct Case {
        int size;
    };
    for (const Case c : {Case{500}, Case{501}, Case{2000}}) {
        SCOPED_TRACE(c.size);
        apply(rows("movie", c.size, "m", "Zebra Crossing"));
        EXPECT_EQ(ftsHits("zebra"), c.size);
        EXPECT_EQ(triggers(), 3);
        // A small follow-up sync goes through the triggers.
        std::vector<LocalChannelsCompanion> small = rows("movie", 3, "n", "Unicorn Tale");
        const DiffStats stats = apply(small);
        // Small refers to the three incoming rows: in the last case the same apply also deletes
        // 1997 stored ones, whose index entries have to go too.
        EXPECT_EQ(stats.deleted(), c.size - 3);
        EXPECT_EQ(ftsHits("unicorn"), 3);
        EXPECT_EQ(ftsHits("zebra"), 0);
        EXPECT_EQ(triggers(), 3);
        // Empties the table so that the next size starts with inserts only.
        run("DELETE FROM local_channels");
    }
}

// A rebuild concerns the whole index, while the incoming list holds rows of s1 only. The two rows
// of s2 have to be indexed again from the table.
TEST_F(DiffApply, LargeSyncRebuildKeepsOtherSourcesSearchable) {
    apply(rows("live", 2, "o", "Other Source", "s2"), false, "s2");
    apply(rows("movie", 600, "m"));
    EXPECT_EQ(ftsHits("other"), 2);
}

TEST_F(DiffApply, FailureLeavesTableIndexAndTriggersAsBefore) {
    apply(rows("movie", 5, "m", "Keeper"));
    for (const int size : {50, 700}) {
        SCOPED_TRACE(size);
        // Rows 0 to 4 match the stored ones and would rename them, so the failure has to undo
        // updates as well as inserts. At 40 rows per statement the bad row, index 45, falls into
        // the second statement, when earlier rows may already have been written.
        std::vector<LocalChannelsCompanion> incoming = rows("movie", size, "x", "Broken");
        // A row without a type cannot be stored: the whole apply fails.
        incoming[45].type = FieldValue<QString>::absent();
        EXPECT_THROW(apply(incoming), DbError);
        EXPECT_EQ(count(), 5);
        EXPECT_EQ(count("id LIKE 'm%'"), 5);
        EXPECT_EQ(ftsHits("keeper"), 5);
        EXPECT_EQ(ftsHits("broken"), 0);
        EXPECT_EQ(triggers(), 3);
    }
}

TEST_F(DiffApply, ColumnsFollowTheWriteRules) {
    LocalChannelsCompanion incoming = row("a", "movie", "1");
    incoming.quality = FieldValue<QString>::absent();
    // row() derived position 1 from the reference; leaving the field absent is expected to read
    // back as 0 instead.
    incoming.sourceOrder = FieldValue<qint64>::absent();
    incoming.addedAt = std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(1700000000));
    // A given update time is stored as it is, even when it lies before the added time, whereas
    // created_at comes from the clock.
    incoming.updatedAt = QDateTime::fromSecsSinceEpoch(1600000000);
    apply({incoming});
    const SqlRows stored =
        test::waitFor(m_db->select("SELECT quality, source_order, tv_archive, tv_archive_duration, added_at, "
                                   "created_at, updated_at FROM "
                                   "local_channels"));
    EXPECT_EQ(stored.front().at(0).toString(), "");
    EXPECT_EQ(stored.front().at(1).toLongLong(), 0);
    EXPECT_EQ(stored.front().at(2).toLongLong(), 0);
    EXPECT_EQ(stored.front().at(3).toLongLong(), 0);
    EXPECT_EQ(stored.front().at(4).toLongLong(), 1700000000);
    EXPECT_EQ(stored.front().at(5).toLongLong(), m_clock->nowSeconds());
    EXPECT_EQ(stored.front().at(6).toLongLong(), 1600000000);
}

TEST_F(DiffApply, ADeletedRowTakesItsCategoryLinksWithIt) {
    apply(rows(QStringLiteral("movie"), 3, QStringLiteral("m")));
    for (const QString& id : {QStringLiteral("m0"), QStringLiteral("m1"), QStringLiteral("m2")})
        run(QStringLiteral("INSERT INTO local_channel_categories (channel_id, category_id) VALUES (?, 'k')"),
            {id});
    // A link of another source's channel with the same category stays.
    run(QStringLiteral(
        "INSERT INTO local_channel_categories (channel_id, category_id) VALUES ('other', 'k')"));

    std::vector<LocalChannelsCompanion> next = rows(QStringLiteral("movie"), 3, QStringLiteral("n"));
    // Drops reference 1, so m1 is the row that vanishes.
    next.erase(next.begin() + 1);
    EXPECT_EQ(apply(next).deleted(), 1);
    // The inner query sorts first, which gives the joined text a fixed order to compare with.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(channel_id) FROM (SELECT channel_id FROM "
                                    "local_channel_categories ORDER BY channel_id)"))
                  .toString(),
              QStringLiteral("m0,m2,other"));

    // Skipped deletes keep the row and its link.
    apply({next.front()}, true);
    // That list held reference 0 alone, so m2 was missing from it. The links of m0, m2 and other
    // are still there.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM local_channel_categories")).toInt(), 3);
}

}  // namespace
}  // namespace tavix
