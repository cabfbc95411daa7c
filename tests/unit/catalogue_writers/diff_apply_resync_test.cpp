/*
 * Tests what diffApply does when a source delivers its catalogue again. Incoming rows are matched
 * to stored ones by type and source reference, not by id, and a row that comes out equal is not
 * written. The tests observe this from outside: they move the fixture's clock between two applies
 * so that write stamps reveal the rows written, count full-text hits, and record the statements
 * run on the writer connection. The last test checks that a large first write leaves the secondary
 * indexes as they were, also after a failure.
 */
#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>
#include <functional>

#include "data/local/repositories/local_channel_repository.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/sqlite_connection.h"
#include "writers_test_support.h"

namespace tavix {
namespace {

// Left out when tables are compared, since a row that was not rewritten keeps the stamps of its
// first write.
const QStringList kWriteStamps = {QStringLiteral("created_at"), QStringLiteral("updated_at")};

// The reference must be numeric text, because it also becomes the source order and toLongLong
// gives 0 for anything else.
LocalChannelsCompanion channel(const QString& id, const QString& type, const QString& ref,
                               const QString& name) {
    LocalChannelsCompanion companion =
        LocalChannelsCompanion::insert(id, QStringLiteral("s1"), ref, type, name, name, ref.toLongLong());
    companion.searchName = std::optional<QString>(name.toLower());
    companion.streamUrl = std::optional<QString>(QStringLiteral("http://host/") + ref);
    return companion;
}

// The prefix changes the ids alone. Two catalogues of the same size but different prefixes
// therefore describe the same channels, which is how a re-sync with fresh ids is imitated.
std::vector<LocalChannelsCompanion> catalogue(int count, const QString& idPrefix) {
    std::vector<LocalChannelsCompanion> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(channel(idPrefix + QString::number(i), QStringLiteral("movie"), QString::number(i),
                               QStringLiteral("Title %1").arg(i)));
    return rows;
}

// A plain class and not a gtest fixture, so one test can hold two catalogues side by side or open
// a new one for each case.
class Catalogue : public test::CatalogueFixture {
public:
    // Write stamps come from this clock, so it is set before the first apply and moved by hand in
    // the tests.
    Catalogue() { m_repository.setClock(m_clock); }

    DiffStats apply(std::vector<LocalChannelsCompanion> rows) {
        return test::waitFor(m_repository.diffApply(std::move(rows), QStringLiteral("s1"), false));
    }
    // Every column of every row but the `leftOut` ones, in id order.
    std::vector<QVariantList> table(const QStringList& leftOut = {}) {
        // Ids sort as text, "a10" before "a2". Two catalogues with the same ids still line up row
        // by row.
        std::vector<QVariantList> out;
        for (const SqlRow& row :
             test::waitFor(m_db->select(QStringLiteral("SELECT * FROM local_channels ORDER BY id")))) {
            QVariantList values;
            for (int i = 0; i < row.size(); ++i) {
                if (!leftOut.contains(row.columnNames().at(i)))
                    values << row.at(i);
            }
            out.push_back(values);
        }
        return out;
    }
    int ftsHits(const QString& term) {
        // The term goes to MATCH as given and without a star, so it has to equal a whole indexed
        // word.
        return scalar(
                   QStringLiteral("SELECT count(*) FROM local_channels_fts WHERE local_channels_fts MATCH ?"),
                   {term})
            .toInt();
    }
    QStringList indexes() {
        QStringList out;
        // An automatic index has no SQL text. The coalesce keeps it in the list by its name, where
        // a null would drop the name as well.
        for (const SqlRow& row : test::waitFor(m_db->select(QStringLiteral(
                 "SELECT name || ': ' || coalesce(sql, '') FROM sqlite_master WHERE type = 'index' "
                 "AND tbl_name = 'local_channels' ORDER BY name"))))
            out << row.at(0).toString();
        return out;
    }
    // Collects statement texts from this call on, so rows applied earlier leave no trace in the
    // counts. The lock is held for each append and each count, as the observer runs where the
    // writer connection does its work.
    void recordStatements() {
        std::function<void(SqliteConnection&)> install = [this](SqliteConnection& connection) {
            connection.setStatementObserver([this](const QString& sql) {
                QMutexLocker lock(&m_lock);
                m_statements += sql;
            });
        };
        test::waitFor(m_db->runOnWriter<void>(install));
    }
    // Compares the whole text. "DELETE FROM local_channels_fts" thus stands for emptying the
    // search index and does not match a deletion with a condition.
    int statementsEqualTo(const QString& text) {
        QMutexLocker lock(&m_lock);
        return int(m_statements.count(text));
    }
    // Matches a part of the text, for statements whose full wording varies, such as an upsert with
    // its number of rows.
    int statementsContaining(const QString& part) {
        QMutexLocker lock(&m_lock);
        int count = 0;
        for (const QString& sql : std::as_const(m_statements))
            count += sql.contains(part) ? 1 : 0;
        return count;
    }

    LocalChannelRepository m_repository{m_db};
    QMutex m_lock;
    QStringList m_statements;
};

// The incoming rows of a re-sync over catalogue(size, "a"): most rows as
// stored, some changed only in columns no index holds, some in indexed or
// searched columns, and a key given twice whose later copy equals the stored
// row again.
std::vector<LocalChannelsCompanion> resync(int size, const QString& idPrefix) {
    std::vector<LocalChannelsCompanion> rows = catalogue(size, idPrefix);
    rows[1].rawName = QStringLiteral("Raw renamed");
    rows[2].streamUrl = std::optional<QString>(QStringLiteral("http://other/2"));
    rows[3].searchName = std::optional<QString>(QStringLiteral("zebra crossing"));
    rows[4].year = std::optional<qint64>(2001);
    rows[5].quality = QStringLiteral("4K");
    rows[6].tmdbId = std::optional<qint64>(77);
    rows[7].cleanedName = QStringLiteral("Cleaned anew");
    rows[8].addedAt = std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(1700000000));
    // Both the cleaned and the searched name are altered, so this copy would reach the search
    // index if it had the last word.
    LocalChannelsCompanion changed = rows[9];
    changed.cleanedName = QStringLiteral("Briefly different");
    changed.searchName = std::optional<QString>(QStringLiteral("briefly different"));
    // Placed at index 9, the altered copy pushes the plain row to 10. The key's last copy thus
    // restores the stored values, and the list holds size + 1 rows.
    rows.insert(rows.begin() + 9, changed);
    return rows;
}

TEST(DiffApplyResync, RowsEndExactlyAsAFirstWriteOfTheSameValuesWouldLeaveThem) {
    for (const int size : {30, 600}) {
        SCOPED_TRACE(size);
        // A re-sync over stored rows...
        Catalogue resynced;
        resynced.apply(catalogue(size, QStringLiteral("a")));
        resynced.m_clock->advance(std::chrono::seconds(90));
        const DiffStats stats = resynced.apply(resync(size, QStringLiteral("b")));
        // The ids are new but type and reference are known, so nothing counts as inserted. The
        // updated count covers each incoming row, unchanged ones and both copies of the repeated
        // key included.
        EXPECT_EQ(stats.inserted(), 0);
        EXPECT_EQ(stats.updated(), size + 1);

        // ...against the same rows written into an empty catalogue at the
        // same time, under the stored ids.
        Catalogue reference;
        reference.m_clock->advance(std::chrono::seconds(90));
        // A re-sync keeps the ids already stored, so the reference rows need the prefix "a" to
        // compare equal.
        std::vector<LocalChannelsCompanion> expected = resync(size, QStringLiteral("a"));
        reference.apply(expected);

        // Every column but the write stamps: a row that comes out equal is
        // not written again, so it keeps the stamps of its first write (the
        // key given twice is written twice, in order).
        const auto actual = resynced.table(kWriteStamps);
        const auto wanted = reference.table(kWriteStamps);
        ASSERT_EQ(actual.size(), wanted.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ(actual[i], wanted[i]) << "row " << i;
        const qint64 now = resynced.m_clock->nowSeconds();
        const QString stamped = QStringLiteral(
            "SELECT group_concat(source_local_ref) FROM (SELECT source_local_ref FROM local_channels WHERE "
            "created_at = ? AND updated_at = ? ORDER BY CAST(source_local_ref AS INTEGER))");
        // References 1 to 8 changed and 9 was written twice. A rewritten row gets a new created_at
        // as well as a new updated_at, which is why both are asked for.
        EXPECT_EQ(resynced.scalar(stamped, {now, now}).toString(), QStringLiteral("1,2,3,4,5,6,7,8,9"));
        // The rest keep the time of the first write: 21 of 30 rows, or 591 of 600.
        EXPECT_EQ(resynced
                      .scalar(QStringLiteral("SELECT count(*) FROM local_channels WHERE created_at = ?"),
                              {now - 90})
                      .toInt(),
                  size - 9);
        for (const QString& term :
             {QStringLiteral("zebra"), QStringLiteral("title"), QStringLiteral("briefly")})
            EXPECT_EQ(resynced.ftsHits(term), reference.ftsHits(term)) << term.toStdString();
        EXPECT_EQ(resynced.ftsHits(QStringLiteral("zebra")), 1);
        // The word stood in the first copy of reference 9 alone, so no hit may remain once the
        // second copy is applied.
        EXPECT_EQ(resynced.ftsHits(QStringLiteral("briefly")), 0);
    }
}

TEST(DiffApplyResync, AnUnchangedLargeResyncLeavesIndexedColumnsAndTheSearchIndexAlone) {
    Catalogue c;
    c.apply(catalogue(600, QStringLiteral("a")));
    // Recording starts after the first write, so the counts below belong to the re-syncs alone.
    c.recordStatements();
    c.m_clock->advance(std::chrono::seconds(60));
    c.apply(catalogue(600, QStringLiteral("b")));

    // No row is sent, and the search index is neither emptied nor refilled.
    EXPECT_EQ(c.statementsContaining(QStringLiteral("DO UPDATE SET xtream_id")), 0);
    EXPECT_EQ(c.statementsContaining(QStringLiteral("DO UPDATE SET id = excluded.id")), 0);
    EXPECT_EQ(c.statementsEqualTo(QStringLiteral("DELETE FROM local_channels_fts")), 0);
    // Nothing differed, so no row was written again.
    EXPECT_EQ(c.scalar(QStringLiteral(
                           "SELECT count(*) FROM local_channels WHERE created_at = ? AND updated_at = ?"),
                       {c.m_clock->nowSeconds() - 60, c.m_clock->nowSeconds() - 60})
                  .toInt(),
              600);
    EXPECT_EQ(c.ftsHits(QStringLiteral("title")), 600);
    // The search index is kept up by triggers, and all three must still exist after a re-sync.
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                "'local_channels_fts_%'"))
            .toInt(),
        3);

    // Raw names changed everywhere: 600 rows, 40 to a statement, all through
    // the upsert that assigns no indexed column.
    std::vector<LocalChannelsCompanion> renamed = catalogue(600, QStringLiteral("r"));
    for (LocalChannelsCompanion& row : renamed)
        row.rawName = QStringLiteral("FR| ") + row.rawName.value();
    c.apply(renamed);
    EXPECT_EQ(c.statementsContaining(QStringLiteral("DO UPDATE SET xtream_id")), 15);
    EXPECT_EQ(c.statementsContaining(QStringLiteral("DO UPDATE SET id = excluded.id")), 0);
    EXPECT_EQ(c.statementsEqualTo(QStringLiteral("DELETE FROM local_channels_fts")), 0);
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT count(*) FROM local_channels WHERE raw_name LIKE 'FR| %'")).toInt(),
        600);

    // The triggers are back: a small follow-up rename reaches the index.
    std::vector<LocalChannelsCompanion> small = catalogue(600, QStringLiteral("c"));
    small[0].searchName = std::optional<QString>(QStringLiteral("unicorn"));
    c.apply(small);
    EXPECT_EQ(c.ftsHits(QStringLiteral("unicorn")), 1);
    // Row 0 no longer holds the word "title" in its searched name, which leaves 599.
    EXPECT_EQ(c.ftsHits(QStringLiteral("title")), 599);
}

// Each case changes a single field of one row out of three. A column missing from the comparison
// of stored and incoming rows would make its case fail, because the row would count as equal and
// be skipped.
TEST(DiffApplyResync, AChangeInAnyUnindexedColumnAloneIsWritten) {
    struct Case {
        const char* column;
        std::function<void(LocalChannelsCompanion&)> change;
        // The value as SQLite returns it: a date as seconds, a flag as 0 or 1. An empty QVariant
        // stands for NULL, which is what a field set to an empty optional stores, as for
        // stream_url.
        QVariant stored;
    };
    const Case cases[] = {
        {"xtream_id", [](auto& r) { r.xtreamId = std::optional<qint64>(99); }, qint64(99)},
        {"raw_name", [](auto& r) { r.rawName = QStringLiteral("Ñandú"); }, QStringLiteral("Ñandú")},
        {"source_poster_url",
         [](auto& r) { r.sourcePosterUrl = std::optional<QString>(QStringLiteral("p")); },
         QStringLiteral("p")},
        {"source_rating", [](auto& r) { r.sourceRating = std::optional<double>(6.5); }, 6.5},
        {"tmdb_validated_at",
         [](auto& r) { r.tmdbValidatedAt = std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(5)); },
         qint64(5)},
        {"stream_url", [](auto& r) { r.streamUrl = std::optional<QString>(); }, QVariant()},
        {"container_extension",
         [](auto& r) { r.containerExtension = std::optional<QString>(QStringLiteral("mkv")); },
         QStringLiteral("mkv")},
        {"tv_archive", [](auto& r) { r.tvArchive = true; }, qint64(1)},
        {"tv_archive_duration", [](auto& r) { r.tvArchiveDuration = qint64(3); }, qint64(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        Catalogue catalogueFile;
        catalogueFile.apply(catalogue(3, QStringLiteral("a")));
        std::vector<LocalChannelsCompanion> next = catalogue(3, QStringLiteral("b"));
        // Index 1 is the row with reference "1", by which it is read back, since its stored id
        // keeps the prefix "a".
        c.change(next[1]);
        catalogueFile.m_clock->advance(std::chrono::seconds(30));
        catalogueFile.apply(next);
        // A column name can't be bound as a parameter, so it is put into the text.
        const QString column = QLatin1String(c.column);
        EXPECT_EQ(
            catalogueFile.scalar(
                QStringLiteral("SELECT %1 FROM local_channels WHERE source_local_ref = '1'").arg(column)),
            c.stored);
        // The row was written (new stamps), its neighbours were not.
        EXPECT_EQ(
            catalogueFile
                .scalar(QStringLiteral("SELECT group_concat(source_local_ref) FROM local_channels WHERE "
                                       "updated_at = ?"),
                        {catalogueFile.m_clock->nowSeconds()})
                .toString(),
            QStringLiteral("1"));
    }
}

TEST(DiffApplyResync, ALargeFirstSyncLeavesEverySecondaryIndexAsItWas) {
    Catalogue c;
    const QStringList before = c.indexes();
    // Without this check, comparing two nearly empty lists would pass and prove little.
    ASSERT_GT(before.size(), 2);

    // Failing at the last row: everything rolls back, indexes included.
    std::vector<LocalChannelsCompanion> broken = catalogue(20001, QStringLiteral("x"));
    // A row without a type can't be stored. As the last of 20001, it fails once the earlier rows
    // have gone in.
    broken.back().type = FieldValue<QString>::absent();
    EXPECT_THROW(c.apply(broken), DbError);
    EXPECT_EQ(c.indexes(), before);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM local_channels")).toInt(), 0);

    // The same database is used again, so this also shows that the rolled-back attempt left it fit
    // for a full write.
    c.apply(catalogue(20001, QStringLiteral("a")));
    EXPECT_EQ(c.indexes(), before);
    // Every index holds every row it should.
    EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // SQLite refuses the query if it can't use the named index, so a hit proves the entry is
    // there. "Title 20000" belongs to the last row written.
    EXPECT_EQ(
        c.scalar(QStringLiteral("SELECT count(*) FROM local_channels INDEXED BY "
                                "idx_channels_type_cleaned_year WHERE type = 'movie' AND cleaned_name = "
                                "'Title 20000'"))
            .toInt(),
        1);
    // The search index must hold each row too, including the last.
    EXPECT_EQ(c.ftsHits(QStringLiteral("title")), 20001);
}

}  // namespace
}  // namespace tavix
