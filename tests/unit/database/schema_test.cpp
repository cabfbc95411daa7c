#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "data/local/app_database.h"
#include "data/local/sql/db_error.h"
#include "data/local/tables/catalogue_tables.h"
#include "db_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::RawFile;

// strftime gives text, so the CAST turns the default into an integer count of seconds since the
// epoch. Both timestamp columns of local_channels end in this exact text.
const char* const kNow = "DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))";

// The stored SQL of each table, written out from the column tables.
QMap<QString, QString> expectedTables() {
    const QString now = QString::fromLatin1(kNow);
    return {
        {"local_channels",
         "CREATE TABLE \"local_channels\" (\"id\" TEXT NOT NULL, \"source_id\" TEXT NOT NULL, "
         "\"source_local_ref\" "
         "TEXT NOT NULL, \"xtream_id\" INTEGER NULL, \"type\" TEXT NOT NULL, \"raw_name\" TEXT NOT NULL, "
         "\"cleaned_name\" TEXT NOT NULL, \"search_name\" TEXT NULL, \"live_group_key\" TEXT NULL, \"year\" "
         "INTEGER "
         "NULL, \"quality\" TEXT NOT NULL DEFAULT '', \"source_poster_url\" TEXT NULL, \"source_rating\" "
         "REAL NULL, "
         "\"tmdb_id\" INTEGER NULL, \"tmdb_validated_at\" INTEGER NULL, \"source_order\" INTEGER NOT NULL, "
         "\"tvg_id\" "
         "TEXT NULL, \"stream_url\" TEXT NULL, \"container_extension\" TEXT NULL, \"tv_archive\" INTEGER NOT "
         "NULL "
         "DEFAULT 0 CHECK (\"tv_archive\" IN (0, 1)), \"tv_archive_duration\" INTEGER NOT NULL DEFAULT 0, "
         "\"added_at\" INTEGER NULL, \"tmdb_certification_age\" INTEGER NULL, \"tmdb_is_kids_safe\" INTEGER "
         "NULL "
         "CHECK (\"tmdb_is_kids_safe\" IN (0, 1)), \"tmdb_genres\" TEXT NULL, \"created_at\" INTEGER NOT "
         "NULL " +
             now + ", \"updated_at\" INTEGER NOT NULL " + now +
             ", PRIMARY KEY (\"id\"), UNIQUE (source_id, type, source_local_ref))"},
        {"local_categories",
         "CREATE TABLE \"local_categories\" (\"id\" TEXT NOT NULL, \"source_id\" TEXT NOT NULL, \"name\" "
         "TEXT NOT "
         "NULL, \"type\" TEXT NOT NULL, \"display_order\" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (\"id\"))"},
        {"local_channel_categories",
         "CREATE TABLE \"local_channel_categories\" (\"channel_id\" TEXT NOT NULL, \"category_id\" TEXT NOT "
         "NULL, source_order INTEGER, "
         "PRIMARY KEY (\"channel_id\", \"category_id\"))"},
        {"local_epg_programs",
         "CREATE TABLE \"local_epg_programs\" (\"id\" TEXT NOT NULL, \"source_id\" TEXT NOT NULL, \"tvg_id\" "
         "TEXT "
         "NOT NULL, \"title\" TEXT NOT NULL, \"description\" TEXT NULL, \"start_time\" INTEGER NOT NULL, "
         "\"end_time\" INTEGER NOT NULL, PRIMARY KEY (\"id\"))"},
        {"local_detail_cache",
         "CREATE TABLE \"local_detail_cache\" (\"tmdb_id\" INTEGER NOT NULL, \"type\" TEXT NOT NULL, "
         "\"payload_json\" TEXT NOT NULL, \"fetched_at\" INTEGER NOT NULL, PRIMARY KEY (\"tmdb_id\", "
         "\"type\"))"},
        {"local_source_sync_states",
         "CREATE TABLE \"local_source_sync_states\" (\"source_id\" TEXT NOT NULL, \"last_sync_at\" INTEGER "
         "NULL, "
         "\"last_sync_error_at\" INTEGER NULL, \"last_sync_error_msg\" TEXT NULL, \"last_sync_duration_ms\" "
         "INTEGER "
         "NULL, \"last_sync_items_count\" INTEGER NULL, \"supports_hls\" INTEGER NULL CHECK "
         "(\"supports_hls\" IN (0, "
         "1)), PRIMARY KEY (\"source_id\"))"},
        {"local_account_state",
         "CREATE TABLE \"local_account_state\" (\"id\" INTEGER NOT NULL DEFAULT 1, \"user_id\" TEXT NULL, "
         "\"account_email\" TEXT NULL, \"first_login_at\" INTEGER NULL, \"last_login_at\" INTEGER NULL, "
         "\"last_vacuum_at\" INTEGER NULL, PRIMARY KEY (\"id\"), CHECK (id = 1))"},
    };
}

// Tests compare this map as a whole, so an extra index fails them just as a missing one does. The
// WHERE clause of a partial index is part of its text and has to match too.
QMap<QString, QString> expectedIndexes() {
    return {
        {"idx_channels_source_type_order",
         "CREATE INDEX idx_channels_source_type_order ON local_channels(source_id, type, source_order)"},
        {"idx_channels_type_tmdb",
         "CREATE INDEX idx_channels_type_tmdb ON local_channels(type, tmdb_id) WHERE tmdb_id IS NOT NULL"},
        {"idx_channels_added_at", "CREATE INDEX idx_channels_added_at ON local_channels(added_at DESC)"},
        {"idx_channels_tvg_id",
         "CREATE INDEX idx_channels_tvg_id ON local_channels(tvg_id) WHERE tvg_id IS NOT NULL"},
        {"idx_categories_source_order",
         "CREATE INDEX idx_categories_source_order ON local_categories(source_id, type, display_order)"},
        {"idx_channel_categories_channel",
         "CREATE INDEX idx_channel_categories_channel ON local_channel_categories(channel_id)"},
        {"idx_epg_source_tvg_start",
         "CREATE INDEX idx_epg_source_tvg_start ON local_epg_programs(source_id, tvg_id, start_time)"},
        {"idx_channels_type_cleaned_year",
         "CREATE INDEX idx_channels_type_cleaned_year ON local_channels(type, cleaned_name, year)"},
        {"idx_channels_live_group",
         "CREATE INDEX idx_channels_live_group ON local_channels(source_id, live_group_key) WHERE type = "
         "'live'"},
        {"idx_channel_categories_category",
         "CREATE INDEX idx_channel_categories_category ON local_channel_categories(category_id, channel_id)"},
        {"idx_channel_categories_order",
         "CREATE INDEX idx_channel_categories_order ON local_channel_categories(category_id, source_order, "
         "channel_id)"},
        {"idx_channels_no_search_key",
         "CREATE INDEX idx_channels_no_search_key ON local_channels(source_id, type) WHERE search_name IS "
         "NULL"},
        {"idx_channels_type_tmdb_browse",
         "CREATE INDEX idx_channels_type_tmdb_browse ON local_channels(type, tmdb_id, quality, added_at, "
         "source_id) WHERE tmdb_id IS NOT NULL"},
        {"idx_channels_type_name_browse",
         "CREATE INDEX idx_channels_type_name_browse ON local_channels(type, cleaned_name, year, quality, "
         "added_at, source_id, tmdb_id) WHERE tmdb_id IS NULL"},
    };
}

// Reads one kind of schema object as a map from name to SQL. The indexes SQLite makes itself for
// PRIMARY KEY and UNIQUE have a NULL sql and are filtered out, so local_channels yields its named
// indexes and no sqlite_autoindex entries.
QMap<QString, QString> schemaObjects(RawFile& file, const QString& type) {
    // QMap sorts by name, so neither a map comparison nor a list taken from keys() depends on the
    // order in which the objects were created.
    QMap<QString, QString> objects;
    for (const SqlRow& row :
         file.select(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = ? AND sql IS NOT NULL"),
                     {type}))
        objects.insert(row.at(0).toString(), row.at(1).toString());
    return objects;
}

using test::openNow;

// The raw connection sees what was really written, since version, auto-vacuum mode and WAL mode
// are all stored in the file and not just set on the connection that chose them.
TEST(CatalogueSchema, ANewFileGetsTheWholeSchemaAtTheCurrentVersion) {
    // The folder is declared before the database, so it is destroyed after it and the directory is
    // not removed under an open connection.
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    EXPECT_FALSE(QFile::exists(test::databasePath(folder))) << "constructing must not touch the file";
    openNow(db);
    ASSERT_TRUE(QFile::exists(test::databasePath(folder)));

    RawFile file(test::databasePath(folder));
    // The version is written as a number rather than taken from kSchemaVersion, so raising the
    // constant makes this test fail until the expected schema has been looked at too.
    EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 23);
    // SQLite takes a new auto-vacuum mode at once only while the file has no tables. Setting it
    // after the schema was created would leave 0 here until a VACUUM.
    EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA auto_vacuum")).toInt(), 2) << "incremental auto-vacuum";
    EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

    QMap<QString, QString> tables = schemaObjects(file, QStringLiteral("table"));
    const QMap<QString, QString> expected = expectedTables();
    // Tables are looked up one by one because sqlite_master also lists the full-text table, its
    // shadow tables and sqlite_stat1, which would break an equality check on the whole map. A
    // missing table gives an empty string and so fails as well.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(tables.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(tables.contains(QStringLiteral("local_channels_fts")));
    EXPECT_TRUE(tables.contains(QStringLiteral("sqlite_stat1"))) << "ANALYZE ran after creation";

    EXPECT_EQ(schemaObjects(file, QStringLiteral("index")), expectedIndexes());
    const QStringList triggers = schemaObjects(file, QStringLiteral("trigger")).keys();
    // The list is in alphabetical order because it comes from the map's sorted keys; a new trigger
    // has to be added at its sorted place.
    EXPECT_EQ(triggers, (QStringList{"local_channel_categories_order_ai", "local_channels_fts_ad",
                                     "local_channels_fts_ai", "local_channels_fts_au",
                                     "local_channels_link_order_ai", "local_channels_link_order_au"}));
}

// The statement carries IF NOT EXISTS and a closing semicolon, while the expected stored text of
// the same table has neither, because SQLite leaves both out of sqlite_master. A change to this
// table therefore has to be made in both places.
TEST(CatalogueSchema, CreationStatementsFollowTheSqlForm) {
    EXPECT_EQ(
        localCategoriesTable().createSql(),
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"local_categories\" (\"id\" TEXT NOT NULL, \"source_id\" "
                       "TEXT NOT NULL, \"name\" TEXT NOT NULL, \"type\" TEXT NOT NULL, \"display_order\" "
                       "INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (\"id\"));"));
}

// A file that nobody gave a version reads as 0 in SQLite, even if it already holds tables. The
// open must then build the full schema beside the unrelated table instead of looking for a
// migration from version 0.
TEST(CatalogueSchema, StoredVersionZeroCountsAsNew) {
    QTemporaryDir folder;
    {
        // The inner scope closes the raw connection before AppDatabase opens the same file.
        RawFile file(test::databasePath(folder));
        file.run({QStringLiteral("CREATE TABLE unrelated (x INTEGER)")});
    }
    AppDatabase db(folder.path());
    openNow(db);
    RawFile file(test::databasePath(folder));
    EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 23);
    EXPECT_EQ(schemaObjects(file, QStringLiteral("index")), expectedIndexes());
}

// The file already carries version 23 when it is reopened, so no version step can bring the
// missing indexes back. The open itself has to notice that they are gone, create them and measure
// them.
TEST(CatalogueSchema, AnExistingFileGetsTheQueryIndexesWithTheirStatisticsAtOpen) {
    QTemporaryDir folder;
    const QStringList added{"idx_channel_categories_category", "idx_channels_no_search_key",
                            "idx_channels_type_tmdb_browse", "idx_channels_type_name_browse"};
    {
        AppDatabase db(folder.path());
        // ANALYZE has nothing to measure in an empty table, so one channel and one link are stored
        // first. The channel has neither a search name nor a tmdb_id, which places it in the
        // partial indexes that require those columns to be NULL.
        auto channel = LocalChannelsCompanion::insert("c1", "s1", "1", "movie", "Arte", "Arte", 0);
        test::waitFor(db.insert(db.localChannels(), channel));
        test::waitFor(
            db.insert(db.localChannelCategories(), LocalChannelCategoriesCompanion::insert("c1", "k1")));
        // Closing finishes the work of the first database before the raw connection changes the
        // schema behind it.
        test::waitFor(db.close());
    }
    {
        // A current file written before these indexes existed.
        RawFile file(test::databasePath(folder));
        for (const QString& name : added) {
            file.run({QStringLiteral("DROP INDEX ") + name});
            // With the old statistics gone as well, a row found in sqlite_stat1 later must have
            // been measured by the reopening.
            file.run(QStringLiteral("DELETE FROM sqlite_stat1 WHERE idx = ?"), {name});
        }
    }
    AppDatabase db(folder.path());
    openNow(db);
    RawFile file(test::databasePath(folder));
    EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 23);
    EXPECT_EQ(schemaObjects(file, QStringLiteral("index")), expectedIndexes());
    // Measured, so the planner takes them.
    for (const char* name :
         {"idx_channel_categories_category", "idx_channels_no_search_key", "idx_channels_type_name_browse"}) {
        // Three of the four names are checked. idx_channels_type_tmdb_browse holds only rows with
        // a tmdb_id, and the single channel has none, so that index is empty and there is nothing
        // to measure.
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE idx = ?"),
                              {QString::fromLatin1(name)})
                      .toInt(),
                  1)
            << name;
    }
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// With the current version at 23, the prepared file says 24. Its local_channels has a different
// shape, so a schema step or migration run against it would alter data that belongs to the newer
// app.
TEST(CatalogueSchema, ANewerAppsFileIsRefusedAndLeftUntouched) {
    QTemporaryDir folder;
    const QString path = test::databasePath(folder);
    const QString newer = QString::number(AppDatabase::kSchemaVersion + 1);
    {
        RawFile file(path);
        // The version is set last, after the table and its row, and the scope then closes the
        // connection so that the bytes read next are the finished file.
        file.run({QStringLiteral("CREATE TABLE local_channels (id TEXT PRIMARY KEY, future_column TEXT)"),
                  QStringLiteral("INSERT INTO local_channels VALUES ('a', 'b')"),
                  QStringLiteral("PRAGMA user_version = ") + newer});
    }
    // Taken before AppDatabase exists, so that the later comparison covers the whole open.
    // Switching the file to WAL would already show, because SQLite records the journal mode in the
    // file header.
    const QByteArray before = fileBytes(path);
    AppDatabase db(folder.path());
    try {
        openNow(db);
        // FAIL returns from the test at once; it does not throw, so the handler below sees nothing
        // but errors from the open.
        FAIL() << "a newer app's file was opened";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("newer version"))) << error.what();
        EXPECT_TRUE(error.message().contains(newer)) << error.what();
    }
    // The refusal has to hold for later reads too, not just for the call that first met it.
    EXPECT_THROW(test::waitFor(db.selectRows(db.localChannels())), DbError);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

// The outcome of the first open is kept: later statements get the same error instead of a second
// attempt. The file is removed in between because a retry would then succeed on a new, empty
// database, and the file's return would give it away.
TEST(CatalogueSchema, AFailedOpenStaysFailedForTheRun) {
    QTemporaryDir folder;
    const QString path = test::databasePath(folder);
    {
        QFile garbage(path);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        // The bytes do not begin with SQLite's header text, so the failure comes when the file is
        // first read as a database.
        garbage.write(QByteArray(4096, 'x'));
    }
    AppDatabase db(folder.path());
    QString firstError;
    try {
        openNow(db);
        FAIL() << "garbage opened";
    } catch (const DbError& error) {
        firstError = error.message();
    }
    // Even with the cause gone, this run does not try again.
    ASSERT_TRUE(QFile::remove(path));
    // Two rounds show that the stored error is repeated unchanged and is not used up by the first
    // statement that reports it.
    for (int i = 0; i < 2; ++i) {
        try {
            test::waitFor(db.execute(QStringLiteral("CREATE TABLE x (y INTEGER)")));
            FAIL() << "a statement ran after the open failed";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), firstError);
        }
    }
    EXPECT_THROW(test::waitFor(db.select(QStringLiteral("SELECT 1"))), DbError) << "the reader fails too";
    EXPECT_FALSE(QFile::exists(path));
}

TEST(CatalogueSchema, AnOpenWaitsOutAnotherConnectionsLock) {
    // Another connection holds the file's lock for a moment (a writer of an
    // earlier container finishing). The open waits for it rather than
    // failing, which would keep the database failed for the whole run.
    QTemporaryDir folder;
    const QString path = test::databasePath(folder);
    RawFile holder(path);
    // The exclusive transaction shuts out readers and writers alike, and the new table gives the
    // COMMIT something to write.
    holder.run({QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("CREATE TABLE held (a INTEGER)")});
    // The thread uses the holder by reference, so the main thread leaves that connection alone
    // until the join, and the holder is declared first so that it outlives the thread.
    std::thread releasing([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.run({QStringLiteral("COMMIT")});
    });
    AppDatabase db(folder.path());
    // EXPECT rather than ASSERT matters here: leaving the test early would destroy a thread that
    // is still joinable, which ends the whole process.
    EXPECT_NO_THROW(openNow(db));
    releasing.join();
    EXPECT_NO_THROW(test::waitFor(db.selectRows(db.localChannels())));
}

// Reading and writing are tried separately, since select and execute must both refuse once the
// database is closed.
TEST(CatalogueSchema, AClosedDatabaseRefusesLaterStatements) {
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    openNow(db);
    test::waitFor(db.close());
    EXPECT_THROW(test::waitFor(db.select(QStringLiteral("SELECT 1"))), DbError);
    EXPECT_THROW(test::waitFor(db.execute(QStringLiteral("SELECT 1"))), DbError);
}

// Closing a database that was not opened is allowed and must also block the late open; otherwise
// the select would create the file after the close.
TEST(CatalogueSchema, ClosingBeforeAnyStatementOpensNothing) {
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    test::waitFor(db.close());
    EXPECT_THROW(test::waitFor(db.select(QStringLiteral("SELECT 1"))), DbError);
    EXPECT_FALSE(QFile::exists(test::databasePath(folder)));
}

// No explicit open is needed, because analyzeTables is the first statement and opens the file
// itself. VACUUM rebuilds the whole file and is the one moment when an existing database can
// change its auto-vacuum mode, so the mode is read afterwards.
TEST(CatalogueSchema, MaintenanceStatementsRun) {
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    test::waitFor(db.analyzeTables());
    test::waitFor(db.incrementalVacuum());
    test::waitFor(db.vacuum());
    RawFile file(test::databasePath(folder));
    EXPECT_EQ(file.scalar(QStringLiteral("PRAGMA auto_vacuum")).toInt(), 2)
        << "VACUUM keeps incremental mode";
}

// Walks through a full cycle: c1 is indexed by the triggers, the index is dropped, c2 is written
// without it, and the rebuild has to pick up both from local_channels.
TEST(CatalogueSchema, DroppingAndRecreatingTheFullTextIndex) {
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    auto channel = LocalChannelsCompanion::insert("c1", "s1", "1", "live", "Arte HD", "Arte", 0);
    channel.searchName = QStringLiteral("arte");
    test::waitFor(db.insert(db.localChannels(), channel));

    test::waitFor(db.dropFts5());
    {
        RawFile file(test::databasePath(folder));
        // Tables, shadow tables and triggers share the name prefix, so a single count covers them
        // together.
        EXPECT_EQ(file.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE "
                                             "'local_channels_fts%'"))
                      .toInt(),
                  0);
    }
    // Without the index, writes to the channels still work.
    auto second = LocalChannelsCompanion::insert("c2", "s1", "2", "live", "Arte FR", "Arte FR", 1);
    second.searchName = QStringLiteral("arte fr");
    // A trigger left behind would still try to write to the dropped table and make this insert
    // fail.
    test::waitFor(db.insert(db.localChannels(), second));

    // The recreated index starts empty, and the triggers see just later writes, so existing
    // channels have to be filled in here.
    test::waitFor(db.recreateFts5());
    const SqlRows hits = test::waitFor(db.select(
        QStringLiteral("SELECT channel_id FROM local_channels_fts WHERE local_channels_fts MATCH ? ORDER BY "
                       "channel_id"),
        {QStringLiteral("art*")}));
    // The prefix query matches the word arte in both search names. Finding c2 proves the refill,
    // since that row was stored while no index existed.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].at(0).toString(), QStringLiteral("c1"));
    EXPECT_EQ(hits[1].at(0).toString(), QStringLiteral("c2"));
    RawFile file(test::databasePath(folder));
    const QStringList triggers = schemaObjects(file, QStringLiteral("trigger")).keys();
    // The three are the insert, update and delete triggers. Without them the refilled index would
    // be right now and go stale at the next write.
    EXPECT_EQ(triggers.filter(QRegularExpression(QStringLiteral("^local_channels_fts_"))).size(), 3);
}

}  // namespace
}  // namespace tavix
