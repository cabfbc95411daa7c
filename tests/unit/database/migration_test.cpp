/*
 * Hand-written SQL builds database files as older schema versions left them, AppDatabase opens
 * each one so that its upgrade runs, and a raw connection then inspects the result. The expected
 * columns, indexes and trigger names are not written out here: they are read once from a newly
 * created database and compared with the upgraded file. Rows placed in the old file show which
 * data an upgrade keeps, clears or fills with defaults. The fixture must be complete and its
 * RawFile gone before AppDatabase opens the path, so the steps sit in nested scopes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "data/local/app_database.h"
#include "data/local/sql/db_error.h"
#include "db_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::RawFile;

// The shape of local_channels through the versions: each column with the
// version that added it.
struct FixtureColumn {
    const char* name;
    // Type and constraints as SQL text, pasted unchanged after the quoted name in CREATE TABLE.
    const char* definition;
    // Lowest version whose fixture has the column. The fixtures start at 10, so 10 marks a column
    // that is present in all of them.
    int since;
};

// A new column belongs here with the version that introduced it; otherwise the older fixtures
// would already contain it and the upgrade step that adds it would go untested. The order here is
// the column order of the created table, which the schema comparison ignores.
const FixtureColumn kChannelColumns[] = {
    {"id", "TEXT NOT NULL", 10},
    {"source_id", "TEXT NOT NULL", 10},
    {"source_local_ref", "TEXT NOT NULL", 10},
    {"xtream_id", "INTEGER NULL", 10},
    {"type", "TEXT NOT NULL", 10},
    {"raw_name", "TEXT NOT NULL", 10},
    {"cleaned_name", "TEXT NOT NULL", 10},
    {"search_name", "TEXT NULL", 14},
    {"live_group_key", "TEXT NULL", 15},
    {"year", "INTEGER NULL", 10},
    {"quality", "TEXT NOT NULL DEFAULT ''", 10},
    {"source_poster_url", "TEXT NULL", 10},
    {"source_rating", "REAL NULL", 10},
    {"tmdb_id", "INTEGER NULL", 10},
    {"tmdb_validated_at", "INTEGER NULL", 20},
    {"source_order", "INTEGER NOT NULL", 10},
    {"tvg_id", "TEXT NULL", 10},
    {"stream_url", "TEXT NULL", 10},
    {"container_extension", "TEXT NULL", 13},
    {"tv_archive", "INTEGER NOT NULL DEFAULT 0 CHECK (\"tv_archive\" IN (0, 1))", 11},
    {"tv_archive_duration", "INTEGER NOT NULL DEFAULT 0", 11},
    {"added_at", "INTEGER NULL", 10},
    {"tmdb_certification_age", "INTEGER NULL", 21},
    {"tmdb_is_kids_safe", "INTEGER NULL CHECK (\"tmdb_is_kids_safe\" IN (0, 1))", 21},
    {"tmdb_genres", "TEXT NULL", 21},
    {"created_at", "INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))", 10},
    {"updated_at", "INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))", 10},
};

// Values of the fixture rows, by column; columns a version lacks are skipped.
QVariantMap channelValues(const QString& id, const QString& type, int order, const QString& search) {
    // The numbers derive from order so that rows can be told apart: order 0 gives reference "100",
    // xtream_id 100 and tmdb_id 550, order 2 gives "102", 102 and 552. Only live rows get a group
    // key, equal to their search text. Most values differ from the column defaults, for example
    // tv_archive 1 against a default of 0, so a lost value shows up in the checks.
    return {{"id", id},
            {"source_id", "s1"},
            {"source_local_ref", QString::number(order + 100)},
            {"xtream_id", order + 100},
            {"type", type},
            {"raw_name", "Raw " + id},
            {"cleaned_name", "Clean " + id},
            {"search_name", search},
            {"live_group_key", type == "live" ? QVariant(search) : QVariant()},
            {"year", 2001},
            {"quality", "HD"},
            {"source_rating", 7.5},
            {"tmdb_id", 550 + order},
            {"tmdb_validated_at", 1700000000},
            {"source_order", order},
            {"tvg_id", "tvg." + id},
            {"tv_archive", 1},
            {"tv_archive_duration", 3},
            {"added_at", 1600000000},
            {"tmdb_certification_age", 12},
            {"tmdb_is_kids_safe", 0},
            {"tmdb_genres", "[28,12]"},
            {"created_at", 1500000000},
            {"updated_at", 1500000001}};
}

// One starting point for an upgrade. The flag changes the file only below version 20, because from
// 20 on the column is present anyway.
struct Fixture {
    int version;
    bool hasValidatedAt;  // version 19 files may already have tmdb_validated_at
};

// Writes a complete file of the given version: tables and indexes, then three channels, then the
// full-text index if the version has one, then one row in each other table and the version stamp.
// The channels go in before the full-text triggers exist, so the index is filled by a separate
// copy.
void buildFixture(const QString& path, Fixture fixture) {
    RawFile file(path);
    const int v = fixture.version;
    QStringList columns;
    QStringList names;
    for (const FixtureColumn& column : kChannelColumns) {
        // For version 19 with the flag set, tmdb_validated_at (since 20) fails the first test but
        // passes the second, so it is created. With the flag clear it is left out, as the other
        // columns newer than 19 are in both cases.
        const bool present =
            v >= column.since ||
            (QLatin1String(column.name) == QLatin1String("tmdb_validated_at") && fixture.hasValidatedAt);
        if (!present)
            continue;
        // Some definitions contain '%s' for strftime. QString::arg replaces only a percent sign
        // followed by a digit, so that text reaches SQLite intact.
        columns << QStringLiteral("\"%1\" %2")
                       .arg(QString::fromLatin1(column.name), QString::fromLatin1(column.definition));
        // Kept beside the definitions so that the inserts below name only columns this version
        // really has.
        names << QString::fromLatin1(column.name);
    }
    // Apart from local_channels, only local_source_sync_states varies by version here, gaining
    // supports_hls at 18. The category link table has no source_order in any fixture, so the
    // position checked after the upgrade has to come from the upgrade itself.
    file.run({
        QStringLiteral("CREATE TABLE \"local_channels\" (%1, PRIMARY KEY (\"id\"), UNIQUE (source_id, type, "
                       "source_local_ref))")
            .arg(columns.join(", ")),
        "CREATE TABLE \"local_categories\" (\"id\" TEXT NOT NULL, \"source_id\" TEXT NOT NULL, \"name\" TEXT "
        "NOT "
        "NULL, \"type\" TEXT NOT NULL, \"display_order\" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (\"id\"))",
        "CREATE TABLE \"local_channel_categories\" (\"channel_id\" TEXT NOT NULL, \"category_id\" TEXT NOT "
        "NULL, "
        "PRIMARY KEY (\"channel_id\", \"category_id\"))",
        "CREATE TABLE \"local_epg_programs\" (\"id\" TEXT NOT NULL, \"source_id\" TEXT NOT NULL, \"tvg_id\" "
        "TEXT NOT "
        "NULL, \"title\" TEXT NOT NULL, \"description\" TEXT NULL, \"start_time\" INTEGER NOT NULL, "
        "\"end_time\" "
        "INTEGER NOT NULL, PRIMARY KEY (\"id\"))",
        "CREATE TABLE \"local_detail_cache\" (\"tmdb_id\" INTEGER NOT NULL, \"type\" TEXT NOT NULL, "
        "\"payload_json\" "
        "TEXT NOT NULL, \"fetched_at\" INTEGER NOT NULL, PRIMARY KEY (\"tmdb_id\", \"type\"))",
        QStringLiteral(
            "CREATE TABLE \"local_source_sync_states\" (\"source_id\" TEXT NOT NULL, \"last_sync_at\" "
            "INTEGER NULL, \"last_sync_error_at\" INTEGER NULL, \"last_sync_error_msg\" TEXT NULL, "
            "\"last_sync_duration_ms\" INTEGER NULL, \"last_sync_items_count\" INTEGER NULL%1, PRIMARY "
            "KEY (\"source_id\"))")
            .arg(v >= 18 ? ", \"supports_hls\" INTEGER NULL CHECK (\"supports_hls\" IN (0, 1))" : ""),
        "CREATE TABLE \"local_account_state\" (\"id\" INTEGER NOT NULL DEFAULT 1, \"user_id\" TEXT NULL, "
        "\"account_email\" TEXT NULL, \"first_login_at\" INTEGER NULL, \"last_login_at\" INTEGER NULL, "
        "\"last_vacuum_at\" INTEGER NULL, PRIMARY KEY (\"id\"), CHECK (id = 1))",
        "CREATE INDEX idx_channels_source_type_order ON local_channels(source_id, type, source_order)",
        "CREATE INDEX idx_channels_type_tmdb ON local_channels(type, tmdb_id) WHERE tmdb_id IS NOT NULL",
        "CREATE INDEX idx_channels_added_at ON local_channels(added_at DESC)",
        "CREATE INDEX idx_channels_tvg_id ON local_channels(tvg_id) WHERE tvg_id IS NOT NULL",
        "CREATE INDEX idx_categories_source_order ON local_categories(source_id, type, display_order)",
        "CREATE INDEX idx_channel_categories_channel ON local_channel_categories(channel_id)",
        "CREATE INDEX idx_epg_source_tvg_start ON local_epg_programs(source_id, tvg_id, start_time)",
    });
    if (v >= 12)
        file.run({"CREATE INDEX idx_channels_type_cleaned_year ON local_channels(type, cleaned_name, year)"});
    // The index covers live_group_key, a column that appears at 15, so creating it for an older
    // fixture would fail.
    if (v >= 15)
        file.run(
            {"CREATE INDEX idx_channels_live_group ON local_channels(source_id, live_group_key) WHERE type = "
             "'live'"});

    // One row of each type, with source_order 0, 1 and 2. Only c1 has a group key, and c3 is
    // passed no search text, which covers a channel without a search name.
    const QList<QVariantMap> rows{channelValues("c1", "live", 0, "arte"),
                                  channelValues("c2", "movie", 1, "matrix"),
                                  channelValues("c3", "series", 2, QString())};
    // Column names, placeholders and arguments grow together, one of each per column, so the n-th
    // argument belongs to the n-th name whatever the version leaves out.
    for (const QVariantMap& row : rows) {
        QStringList used;
        QStringList marks;
        SqlArgs args;
        for (const QString& name : names) {
            // Columns without a fixture value, such as stream_url and container_extension, are
            // left out of the INSERT and take their default, here NULL.
            if (!row.contains(name))
                continue;
            used << name;
            marks << "?";
            args << row.value(name);
        }
        file.run(QStringLiteral("INSERT INTO local_channels (%1) VALUES (%2)")
                     .arg(used.join(", "), marks.join(", ")),
                 args);
    }
    // From 17 the file has its own full-text table, but without the kind column that the upgraded
    // index is checked for, so an upgrade that left the old table alone would fail. Its rowids are
    // copied from local_channels, which is how the triggers find the entry to delete or replace.
    if (v >= 17) {
        file.run(
            {"CREATE VIRTUAL TABLE local_channels_fts USING fts5(channel_id UNINDEXED, search_name, "
             "tokenize='unicode61', prefix='2 3 4')",
             "INSERT INTO local_channels_fts(rowid, channel_id, search_name) SELECT rowid, id, search_name "
             "FROM "
             "local_channels WHERE search_name IS NOT NULL",
             "CREATE TRIGGER local_channels_fts_ai AFTER INSERT ON local_channels BEGIN INSERT OR REPLACE "
             "INTO "
             "local_channels_fts(rowid, channel_id, search_name) VALUES (new.rowid, new.id, "
             "new.search_name); END",
             "CREATE TRIGGER local_channels_fts_ad AFTER DELETE ON local_channels BEGIN DELETE FROM "
             "local_channels_fts WHERE rowid = old.rowid; END",
             "CREATE TRIGGER local_channels_fts_au AFTER UPDATE ON local_channels BEGIN DELETE FROM "
             "local_channels_fts WHERE rowid = old.rowid; INSERT OR REPLACE INTO local_channels_fts(rowid, "
             "channel_id, search_name) VALUES (new.rowid, new.id, new.search_name); END"});
    }
    // One row per remaining table, enough for the later counts of 1 to notice a table that was
    // emptied or filled twice. The link joins c1 to the category, and c1 has source_order 0. The
    // version is stamped last, once the contents match it.
    file.run({"INSERT INTO local_categories VALUES ('cat1', 's1', 'News', 'live', 4)",
              "INSERT INTO local_channel_categories VALUES ('c1', 'cat1')",
              "INSERT INTO local_epg_programs VALUES ('p1', 's1', 'tvg.c1', 'Journal', NULL, 1000, 2000)",
              "INSERT INTO local_detail_cache VALUES (550, 'movie', '{}', 1700000000)",
              "INSERT INTO local_source_sync_states (source_id, last_sync_at) VALUES ('s1', 1700000000)",
              "INSERT INTO local_account_state (id, user_id) VALUES (1, 'u1')",
              QStringLiteral("PRAGMA user_version = %1").arg(v)});
}

// A legacy file from before version 10, with the objects the wipe removes.
void buildLegacyFixture(const QString& path, int version) {
    // Most tables have a shape unlike the later ones, for instance channels with just an id and a
    // name, so keeping them would fail the column comparison. The detail cache and the sync states
    // already have their version 10 columns and hold the rows that must survive. The trigger names
    // differ from the current ones, so a leftover trigger shows up in the name comparison.
    RawFile file(path);
    file.run({
        "CREATE TABLE local_channels (id TEXT PRIMARY KEY, name TEXT)",
        "INSERT INTO local_channels VALUES ('old', 'Old channel')",
        "CREATE VIRTUAL TABLE local_channels_fts USING fts5(channel_id UNINDEXED, name)",
        "CREATE TABLE local_categories (id TEXT PRIMARY KEY)",
        "CREATE TABLE local_channel_categories (channel_id TEXT, category_id TEXT)",
        "CREATE TABLE local_epg_programs (id TEXT PRIMARY KEY)",
        "CREATE TABLE local_account_state (id INTEGER PRIMARY KEY, user_id TEXT)",
        "INSERT INTO local_account_state VALUES (1, 'u-old')",
        "CREATE TABLE local_tmdb_metadata_cache (tmdb_id INTEGER PRIMARY KEY, payload TEXT)",
        "CREATE TABLE local_tmdb_metadata_cache_v5 (tmdb_id INTEGER PRIMARY KEY, payload TEXT)",
        "CREATE TABLE local_source_migration_states (source_id TEXT PRIMARY KEY)",
        "CREATE TRIGGER local_channels_ai AFTER INSERT ON local_channels BEGIN SELECT 1; END",
        "CREATE TRIGGER local_channels_ad AFTER DELETE ON local_channels BEGIN SELECT 1; END",
        "CREATE TRIGGER local_channels_au AFTER UPDATE ON local_channels BEGIN SELECT 1; END",
        "CREATE TRIGGER local_tmdb_cache_aiu AFTER INSERT ON local_tmdb_metadata_cache BEGIN SELECT 1; END",
        "CREATE TRIGGER local_tmdb_cache_au AFTER UPDATE ON local_tmdb_metadata_cache BEGIN SELECT 1; END",
        "CREATE TRIGGER local_tmdb_cache_ad AFTER DELETE ON local_tmdb_metadata_cache BEGIN SELECT 1; END",
        "CREATE TABLE \"local_detail_cache\" (\"tmdb_id\" INTEGER NOT NULL, \"type\" TEXT NOT NULL, "
        "\"payload_json\" "
        "TEXT NOT NULL, \"fetched_at\" INTEGER NOT NULL, PRIMARY KEY (\"tmdb_id\", \"type\"))",
        "INSERT INTO local_detail_cache VALUES (603, 'movie', '{\"title\":\"The Matrix\"}', 1700000000)",
        "CREATE TABLE \"local_source_sync_states\" (\"source_id\" TEXT NOT NULL, \"last_sync_at\" INTEGER "
        "NULL, "
        "\"last_sync_error_at\" INTEGER NULL, \"last_sync_error_msg\" TEXT NULL, \"last_sync_duration_ms\" "
        "INTEGER "
        "NULL, \"last_sync_items_count\" INTEGER NULL, PRIMARY KEY (\"source_id\"))",
        "INSERT INTO local_source_sync_states (source_id, last_sync_at, last_sync_items_count) VALUES ('s1', "
        "17, 42)",
        QStringLiteral("PRAGMA user_version = %1").arg(version),
    });
}

struct TableShape {
    QSet<QString> columns;  // name|type|notnull|default|pk
};

QMap<QString, QSet<QString>> columnShapes(RawFile& file) {
    QMap<QString, QSet<QString>> shapes;
    for (const char* table :
         {"local_channels", "local_categories", "local_channel_categories", "local_epg_programs",
          "local_detail_cache", "local_source_sync_states", "local_account_state"}) {
        QSet<QString> columns;
        for (const SqlRow& row :
             file.select(QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromLatin1(table)))) {
            // A NOT NULL text key becomes "id|TEXT|1||1", and tv_archive_duration becomes
            // "tv_archive_duration|INTEGER|1|0|0". A change to the type, nullability, default or
            // key position therefore gives a different string.
            columns.insert(QStringList{row.value("name").toString(), row.value("type").toString(),
                                       row.value("notnull").toString(), row.value("dflt_value").toString(),
                                       row.value("pk").toString()}
                               .join('|'));
        }
        shapes.insert(QString::fromLatin1(table), columns);
    }
    return shapes;
}

// Maps object names to their CREATE text. The indexes SQLite makes itself for PRIMARY KEY and
// UNIQUE have NULL as their sql and are filtered out. QMap sorts by name, so two key lists can be
// compared directly.
QMap<QString, QString> objects(RawFile& file, const char* type) {
    QMap<QString, QString> found;
    for (const SqlRow& row :
         file.select(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = ? AND sql IS NOT NULL"),
                     {QString::fromLatin1(type)}))
        found.insert(row.at(0).toString(), row.at(1).toString());
    return found;
}

// The schema a new file gets, for comparison.
struct FreshSchema {
    QMap<QString, QSet<QString>> columns;
    // Name to CREATE text, so an upgrade has to create an index with the same wording as a new
    // file, not merely an equivalent one.
    QMap<QString, QString> indexes;
    // Names only, in sorted order. The trigger bodies are not compared; their effect is tested by
    // changing rows.
    QStringList triggers;
};

// Built on first use and shared by the tests in the process. The temporary folder is gone once the
// lambda returns, which is fine because the result holds values and no open file.
const FreshSchema& freshSchema() {
    static const FreshSchema schema = [] {
        QTemporaryDir folder;
        {
            AppDatabase db(folder.path());
            // Waiting for a trivial statement ensures that the database has been opened and its
            // schema created before the scope closes it and the raw connection reads the file.
            test::waitFor(db.execute(QStringLiteral("SELECT 1")));
        }
        RawFile file(test::databasePath(folder));
        return FreshSchema{columnShapes(file), objects(file, "index"), objects(file, "trigger").keys()};
    }();
    return schema;
}

using test::openNow;

int count(RawFile& file, const QString& sql) {
    return file.scalar(sql).toInt();
}

// Equal totals alone could hide one missing entry balanced by one stale entry, so the joins also
// demand that the entries match their channels by rowid and id. The type key is the first letter
// of the type: 'l' for live, 'm' for movie, 's' for series.
void expectFullTextInStep(RawFile& file) {
    // Every row with a search name has exactly one entry, under its rowid.
    EXPECT_EQ(count(file, "SELECT count(*) FROM local_channels_fts"),
              count(file, "SELECT count(*) FROM local_channels WHERE search_name IS NOT NULL"));
    EXPECT_EQ(
        count(file,
              "SELECT count(*) FROM local_channels c JOIN local_channels_fts f ON f.rowid = c.rowid AND "
              "f.channel_id = c.id WHERE c.search_name IS NOT NULL"),
        count(file, "SELECT count(*) FROM local_channels WHERE search_name IS NOT NULL"));
    // Each entry carries its channel's type key, which typed searches match on.
    EXPECT_EQ(
        count(file,
              "SELECT count(*) FROM local_channels c JOIN local_channels_fts f ON f.rowid = c.rowid AND "
              "f.kind = substr(c.type, 1, 1) WHERE c.search_name IS NOT NULL"),
        count(file, "SELECT count(*) FROM local_channels WHERE search_name IS NOT NULL"));
}

// Holds no state of its own; each parameter gets a new folder and a new file, so no case depends
// on another.
class UpgradeFromVersion : public ::testing::TestWithParam<Fixture> {};

// Runs once per starting version. The structure must equal that of a new file whatever the start,
// while the expected values depend on which columns the old file had and whether its upgrade path
// rebuilds the table.
TEST_P(UpgradeFromVersion, ReachesTheCurrentSchemaKeepingTheCatalogue) {
    const Fixture fixture = GetParam();
    QTemporaryDir folder;
    buildFixture(test::databasePath(folder), fixture);
    {
        // The scope closes the database before the raw connection opens the same file, so the
        // checks see what was left on disk.
        AppDatabase db(folder.path());
        openNow(db);
    }
    RawFile file(test::databasePath(folder));
    // The current schema version is a literal here and in the legacy and failure tests, so raising
    // it means changing all three.
    EXPECT_EQ(file.scalar("PRAGMA user_version").toInt(), 23);
    EXPECT_EQ(columnShapes(file), freshSchema().columns);
    EXPECT_EQ(objects(file, "index"), freshSchema().indexes);
    EXPECT_EQ(objects(file, "trigger").keys(), freshSchema().triggers);

    // Every row survives; columns the file lacked hold NULL or their default.
    const SqlRows channels = file.select("SELECT * FROM local_channels ORDER BY source_order");
    // An assertion, not an expectation, because channels[0] is read next. The order by
    // source_order makes that row c1.
    ASSERT_EQ(channels.size(), 3u);
    const SqlRow& live = channels[0];
    EXPECT_EQ(live.value("id").toString(), "c1");
    EXPECT_EQ(live.value("raw_name").toString(), "Raw c1");
    EXPECT_EQ(live.value("tmdb_id").toInt(), 550);
    EXPECT_EQ(live.value("added_at").toLongLong(), 1600000000);
    EXPECT_EQ(live.value("created_at").toLongLong(), 1500000000);
    // The fixture stores 1, but version 10 has no such column, so there the upgraded row shows the
    // default 0.
    EXPECT_EQ(live.value("tv_archive").toInt(), fixture.version >= 11 ? 1 : 0);
    // Compared as QVariant so that a missing value must be NULL; an empty string would not pass
    // for it.
    EXPECT_EQ(live.value("search_name"), fixture.version >= 14 ? QVariant("arte") : QVariant());
    EXPECT_EQ(live.value("live_group_key"), fixture.version >= 15 ? QVariant("arte") : QVariant());
    // The rebuild (below 19) clears the four TMDB classification columns;
    // later upgrades only add the ones that are missing.
    const bool validatedKept = fixture.version >= 20 || (fixture.version == 19 && fixture.hasValidatedAt);
    // From 18 the value is cleared by the rebuild, from 19 without the column it starts as NULL,
    // and from 19 with the column or from 20 the stored 1700000000 must still be there.
    EXPECT_EQ(live.value("tmdb_validated_at"), validatedKept ? QVariant(qint64(1700000000)) : QVariant());
    // These three columns exist from 21. A file at 19 or 20 escapes the rebuild but never had
    // them, so NULL is expected there too.
    const bool classificationKept = fixture.version >= 21;
    EXPECT_EQ(live.value("tmdb_certification_age"), classificationKept ? QVariant(qint64(12)) : QVariant());
    // The stored value is 0, so the comparison has to tell a kept 0 from NULL; toInt would return
    // 0 for both.
    EXPECT_EQ(live.value("tmdb_is_kids_safe"), classificationKept ? QVariant(qint64(0)) : QVariant());
    EXPECT_EQ(live.value("tmdb_genres"),
              classificationKept ? QVariant(QStringLiteral("[28,12]")) : QVariant());
    expectFullTextInStep(file);

    EXPECT_EQ(count(file, "SELECT count(*) FROM local_categories"), 1);
    EXPECT_EQ(count(file, "SELECT count(*) FROM local_channel_categories"), 1);
    // The link took its channel's listing position (0, not NULL) and keeps
    // following it.
    EXPECT_EQ(file.scalar("SELECT source_order FROM local_channel_categories WHERE channel_id = 'c1'"),
              QVariant(qint64(0)));
    // The update goes through the raw connection, so no AppDatabase code can copy the new
    // position. The link can only follow through a trigger stored in the upgraded file.
    file.run({"UPDATE local_channels SET source_order = 7 WHERE id = 'c1'"});
    EXPECT_EQ(file.scalar("SELECT source_order FROM local_channel_categories WHERE channel_id = 'c1'"),
              QVariant(qint64(7)));
    EXPECT_EQ(count(file, "SELECT count(*) FROM local_epg_programs"), 1);
    EXPECT_EQ(count(file, "SELECT count(*) FROM local_detail_cache"), 1);
    EXPECT_EQ(count(file, "SELECT count(*) FROM local_account_state"), 1);
    EXPECT_EQ(file.scalar("SELECT last_sync_at FROM local_source_sync_states").toLongLong(), 1700000000);
}

// Version 19 is listed twice because such files exist with and without tmdb_validated_at. The name
// generator adds a suffix for the second one, giving "From19" and "From19WithValidatedAt", since
// GoogleTest requires unique names within a suite.
INSTANTIATE_TEST_SUITE_P(EveryOlderVersion, UpgradeFromVersion,
                         ::testing::Values(Fixture{10, false}, Fixture{11, false}, Fixture{12, false},
                                           Fixture{13, false}, Fixture{14, false}, Fixture{15, false},
                                           Fixture{16, false}, Fixture{17, false}, Fixture{18, false},
                                           Fixture{19, false}, Fixture{19, true}, Fixture{20, false},
                                           Fixture{21, false}),
                         [](const auto& info) {
                             return "From" + std::to_string(info.param.version) +
                                    (info.param.hasValidatedAt ? "WithValidatedAt" : "");
                         });

// Version 16 has no full-text table, so the index and its triggers come entirely from the upgrade.
// Changing rows afterwards shows that the triggers work, which the comparison of their names
// cannot.
TEST(CatalogueUpgrade, UpgradedRowsStayUsableThroughTheTriggers) {
    QTemporaryDir folder;
    buildFixture(test::databasePath(folder), {16, false});
    AppDatabase db(folder.path());
    // c3 started without search text, so this update has to create an index entry where there was
    // nothing to replace. It is also the first statement on the database, so the upgrade has to be
    // finished before it runs.
    test::waitFor(db.execute("UPDATE local_channels SET search_name = 'zdf' WHERE id = 'c3'"));
    test::waitFor(db.execute("DELETE FROM local_channels WHERE id = 'c2'"));
    // The database is still open here. Both writes have been waited for, so the second connection
    // can see them.
    RawFile file(test::databasePath(folder));
    expectFullTextInStep(file);
    // Searching for the words checks the indexed text itself: the new word must be found, and the
    // deleted channel's word must be gone.
    EXPECT_EQ(count(file, "SELECT count(*) FROM local_channels_fts WHERE local_channels_fts MATCH 'zdf'"), 1);
    EXPECT_EQ(count(file, "SELECT count(*) FROM local_channels_fts WHERE local_channels_fts MATCH 'matrix'"),
              0);
}

// Below version 10 the catalogue is not converted but dropped and created anew. Versions 1 and 9
// are tried, 9 being the last one before that limit.
TEST(CatalogueUpgrade, ALegacyFileIsWipedButKeepsItsCachesAndSyncStates) {
    for (int version : {1, 9}) {
        QTemporaryDir folder;
        buildLegacyFixture(test::databasePath(folder), version);
        {
            AppDatabase db(folder.path());
            openNow(db);
        }
        RawFile file(test::databasePath(folder));
        EXPECT_EQ(file.scalar("PRAGMA user_version").toInt(), 23);
        // Includes virtual tables and SQLite's own statistics table, as both have CREATE text.
        const QMap<QString, QString> tables = objects(file, "table");
        for (const char* gone :
             {"local_tmdb_metadata_cache", "local_tmdb_metadata_cache_v5", "local_source_migration_states"})
            EXPECT_FALSE(tables.contains(QString::fromLatin1(gone))) << gone;
        // Equality also proves that the old triggers are gone, since their names do not occur in a
        // new file.
        EXPECT_EQ(objects(file, "trigger").keys(), freshSchema().triggers);
        EXPECT_EQ(objects(file, "index"), freshSchema().indexes);
        // The shapes show that the tables were replaced and the counts further down that they are
        // empty; neither implies the other. The detail cache is only in the first list, because
        // its row must survive.
        QMap<QString, QSet<QString>> shapes = columnShapes(file);
        for (const char* recreated : {"local_channels", "local_categories", "local_channel_categories",
                                      "local_epg_programs", "local_account_state", "local_detail_cache"})
            EXPECT_EQ(shapes.value(recreated), freshSchema().columns.value(recreated)) << recreated;
        for (const char* emptied : {"local_channels", "local_categories", "local_channel_categories",
                                    "local_epg_programs", "local_account_state", "local_channels_fts"})
            EXPECT_EQ(count(file, QStringLiteral("SELECT count(*) FROM %1").arg(emptied)), 0) << emptied;
        EXPECT_EQ(file.scalar("SELECT payload_json FROM local_detail_cache WHERE tmdb_id = 603").toString(),
                  "{\"title\":\"The Matrix\"}");
        EXPECT_EQ(file.scalar("SELECT last_sync_items_count FROM local_source_sync_states").toInt(), 42);
        // SQLite creates sqlite_stat1 when ANALYZE runs, and the fixture does not create it, so
        // its presence shows that the statistics were gathered.
        EXPECT_TRUE(tables.contains("sqlite_stat1")) << "ANALYZE runs after the legacy wipe";
    }
}

// Four stages on one file: block the upgrade, watch it fail, check that the old version and rows
// remain while removing the obstacle, then open again and expect a complete upgrade. Each stage
// closes its connection before the next one starts.
TEST(CatalogueUpgrade, AnUpgradeFailingHalfwayFailsTheRunAndCompletesAtTheNextStart) {
    QTemporaryDir folder;
    const QString path = test::databasePath(folder);
    buildFixture(path, {16, false});
    {
        // An object in the way of the rebuild's temporary table.
        RawFile file(path);
        // Tables and views share one namespace in SQLite, so a view with this name makes the
        // creation of a table with the same name fail.
        file.run({"CREATE VIEW tmp_for_copy_local_channels AS SELECT 1"});
    }
    {
        AppDatabase db(folder.path());
        QString firstError;
        // FAIL leaves the test at once if the upgrade unexpectedly succeeds. Only DbError is
        // caught, so an exception of another type also fails the test.
        try {
            openNow(db);
            FAIL() << "the upgrade did not fail";
        } catch (const DbError& error) {
            firstError = error.message();
        }
        // A later statement on the same object must report the original error and not run against
        // a schema that was not fully upgraded.
        try {
            test::waitFor(db.selectRows(db.localChannels()));
            FAIL() << "a statement ran after the failed upgrade";
        } catch (const DbError& error) {
            EXPECT_EQ(error.message(), firstError);
        }
    }
    {
        RawFile file(path);
        // The old version number is what lets the next start recognise that the upgrade is still
        // due. The three rows show that the failed attempt lost no channel.
        EXPECT_EQ(file.scalar("PRAGMA user_version").toInt(), 16) << "the version is stamped only at the end";
        EXPECT_EQ(count(file, "SELECT count(*) FROM local_channels"), 3);
        file.run({"DROP VIEW tmp_for_copy_local_channels"});
    }
    {
        AppDatabase db(folder.path());
        // No explicit open this time: the query itself has to wait for the upgrade. Finding "arte"
        // on c1 shows that the rows came through the repeated attempt with their values.
        const auto rows = test::waitFor(db.selectRows(db.localChannels(), "ORDER BY source_order"));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].id, "c1");
        EXPECT_EQ(rows[0].searchName, std::optional<QString>("arte"));
    }
    // The structure is checked again after the retry, because remains of the first attempt could
    // leave extra or missing indexes even when the rows are right.
    RawFile file(path);
    EXPECT_EQ(file.scalar("PRAGMA user_version").toInt(), 23);
    EXPECT_EQ(columnShapes(file), freshSchema().columns);
    EXPECT_EQ(objects(file, "index"), freshSchema().indexes);
    expectFullTextInStep(file);
}

}  // namespace
}  // namespace tavix
