/*
 * Exercises the catalogue tables through AppDatabase: what a companion writes, what a row reads
 * back as, and which values the validation or SQLite's constraints refuse. Companions separate an
 * absent field, which leaves the column to its default or stored value, from a present null, which
 * writes NULL. Validation rejects incomplete values before SQL runs, while uniqueness and CHECK
 * rules come back as DbError from the database. Times are stored in whole seconds, so expected
 * rows are written without fractions. The last case follows the full-text index, which triggers
 * keep in step with local_channels.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "data/local/app_database.h"
#include "data/local/sql/db_error.h"
#include "data/local/sql/sql_row.h"
#include "data/local/tables/catalogue_tables.h"
#include "db_test_support.h"
#include "wait_for.h"

namespace tavix {
namespace {

using test::RawFile;

// The folder comes before the database because members are built in order and destroyed in
// reverse: the path must exist first, and the directory must outlast the connection.
class CatalogueTables : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    AppDatabase m_db{m_folder.path()};

    QString path() const { return test::databasePath(m_folder); }
    // A table name cannot be bound as a parameter, so it is joined into the SQL; callers pass
    // literals. A count without grouping gives exactly one row, so front() has something to return
    // even for an empty table.
    int count(const QString& table) {
        const SqlRows rows = test::waitFor(m_db.select(QStringLiteral("SELECT count(*) FROM ") + table));
        return rows.front().at(0).toInt();
    }
};

// Two channels built with just different ids share source s1, type live and reference 7, and so
// collide on the unique key. Tests that store several must vary one of those three.
LocalChannelsCompanion minimalChannel(const QString& id, const QString& source = "s1",
                                      const QString& ref = "7", const QString& type = "live") {
    return LocalChannelsCompanion::insert(id, source, ref, type, "Raw " + id, "Clean " + id, 3);
}

// The text has no zone, so it is read as local time. The stored number of seconds depends on the
// machine, but written and expected values shift together.
QDateTime at(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

TEST_F(CatalogueTables, AMinimalChannelGetsTheColumnDefaults) {
    // The default is computed by the database, so the test brackets it between two clock readings
    // instead of expecting one exact second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("c1")));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const auto row = test::waitFor(m_db.selectSingle(m_db.localChannels()));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->quality, QString());
    EXPECT_FALSE(row->tvArchive);
    EXPECT_EQ(row->tvArchiveDuration, 0);
    EXPECT_GE(row->createdAt.toSecsSinceEpoch(), before);
    EXPECT_LE(row->createdAt.toSecsSinceEpoch(), after);
    // SQLite keeps the current time fixed within one statement, so both defaults get the same
    // second.
    EXPECT_EQ(row->createdAt, row->updatedAt);
    EXPECT_EQ(row->createdAt.time().msec(), 0);
    // These are optionals, so the test is for presence: a tmdbIsKidsSafe holding false would fail
    // here just as true would.
    EXPECT_FALSE(row->xtreamId || row->searchName || row->liveGroupKey || row->year || row->sourcePosterUrl ||
                 row->sourceRating || row->tmdbId || row->tmdbValidatedAt || row->tvgId || row->streamUrl ||
                 row->containerExtension || row->addedAt || row->tmdbCertificationAge ||
                 row->tmdbIsKidsSafe || row->tmdbGenres);
    RawFile file(path());
    // A null QString equals an empty one, so the comparison above cannot tell '' from NULL. typeof
    // can: quality must be text and search_name null, which joined together gives textnull.
    EXPECT_EQ(file.scalar("SELECT typeof(quality) || typeof(search_name) FROM local_channels").toString(),
              "textnull");
}

// Times with fractions (.999 and .500) and a present false are chosen on purpose to show what a
// round trip keeps. Three optional fields stay unset: liveGroupKey, tvgId and streamUrl.
LocalChannel fullChannel() {
    LocalChannel row;
    row.id = "c9";
    row.sourceId = "s1";
    row.sourceLocalRef = "901";
    row.xtreamId = 901;
    row.type = "movie";
    row.rawName = "The Matrix (1999) 4K";
    row.cleanedName = "The Matrix";
    row.searchName = "the matrix";
    row.year = 1999;
    row.quality = "4K";
    row.sourcePosterUrl = "http://img.example/p.jpg";
    row.sourceRating = 8.7;
    row.tmdbId = 603;
    row.tmdbValidatedAt = at("2024-03-01T10:00:00.000");
    row.sourceOrder = 12;
    row.containerExtension = "mkv";
    row.tvArchive = true;
    row.tvArchiveDuration = 7;
    row.addedAt = at("2023-12-24T18:30:15.999");
    row.tmdbCertificationAge = 16;
    row.tmdbIsKidsSafe = false;
    row.tmdbGenres = "[28,878]";
    row.createdAt = at("2024-01-01T00:00:00.000");
    row.updatedAt = at("2024-01-02T00:00:00.500");
    return row;
}

TEST_F(CatalogueTables, AChannelReadBackEqualsTheRowWrittenToTheSecond) {
    const LocalChannel written = fullChannel();
    test::waitFor(m_db.insert(m_db.localChannels(), written));
    const auto rows = test::waitFor(m_db.selectRows(m_db.localChannels()));
    ASSERT_EQ(rows.size(), 1u);
    LocalChannel expected = written;
    // Fractions are cut off and not rounded: 18:30:15.999 comes back as 18:30:15, not as 18:30:16.
    expected.addedAt = at("2023-12-24T18:30:15.000");
    expected.updatedAt = at("2024-01-02T00:00:00.000");
    EXPECT_EQ(rows[0], expected) << rows[0].toString().toStdString();
    // Equal rows must hash alike, or a lookup in a QHash or QSet would miss them.
    EXPECT_EQ(qHash(rows[0]), qHash(expected));
    EXPECT_NE(rows[0], written) << "the fractions of a second are not kept";
    EXPECT_EQ(rows[0].addedAt->timeSpec(), Qt::LocalTime);
}

// Rows b and c each differ from a in one part of the key, type or source, and are accepted; d
// repeats all three parts under a new id and is refused.
TEST_F(CatalogueTables, ChannelIdentityIsSourceTypeAndReference) {
    test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("a", "s1", "7", "live")));
    test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("b", "s1", "7", "movie")));
    test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("c", "s2", "7", "live")));
    try {
        test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("d", "s1", "7", "live")));
        FAIL() << "a duplicate (source, type, reference) was stored";
    } catch (const DbError& error) {
        // The extended code matters, because the plain constraint code would not tell a uniqueness
        // failure from a failed CHECK.
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_UNIQUE) << error.what();
    }
    // Source s9 and reference 1 are new, so the repeated id is the sole conflict left.
    EXPECT_THROW(test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("a", "s9", "1"))), DbError);
    EXPECT_EQ(count("local_channels"), 3);
}

TEST_F(CatalogueTables, BooleanChecksRefuseOtherValues) {
    // SQLite tests a CHECK per changed row, so an UPDATE on an empty table would succeed and prove
    // nothing.
    test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("a")));
    for (const char* sql :
         {"UPDATE local_channels SET tv_archive = 2", "UPDATE local_channels SET tmdb_is_kids_safe = -1"}) {
        try {
            test::waitFor(m_db.execute(QString::fromLatin1(sql)));
            // Unlike FAIL, this records the failure and lets the loop go on to the second
            // statement.
            ADD_FAILURE() << sql;
        } catch (const DbError& error) {
            EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_CHECK) << error.what();
        }
    }
}

// Each table's insert refuses a companion without its required fields,
// naming each of them, before any statement runs (the file is not even opened).
TEST(CatalogueValidation, InsertsWithoutRequiredFieldsAreRefusedBeforeAnySql) {
    QTemporaryDir folder;
    AppDatabase db(folder.path());
    // The insert is kept as a function so that no task is made until its case runs. The lambdas
    // capture by reference, so the database and the companions must outlive the list.
    struct Case {
        const char* table;
        std::function<QCoro::Task<qint64>()> insert;
        QStringList fields;
    };
    // With id and type set, these two must be missing from the reported fields, which shows that
    // the check looks at single fields and does not list the full set.
    LocalChannelsCompanion channel;
    channel.id = QStringLiteral("c1");
    channel.type = QStringLiteral("live");
    LocalEpgProgramsCompanion program;
    program.title = QStringLiteral("News");
    // A present null in a nullable column is a valid value, so description must not be reported.
    program.description = std::nullopt;
    LocalSourceSyncStatesCompanion syncState;
    syncState.supportsHls = true;
    const std::vector<Case> cases{
        {"local_channels",
         [&] { return db.insert(db.localChannels(), channel); },
         {"sourceId", "sourceLocalRef", "rawName", "cleanedName", "sourceOrder"}},
        {"local_categories",
         [&] { return db.insert(db.localCategories(), LocalCategoriesCompanion()); },
         {"id", "sourceId", "name", "type"}},
        {"local_channel_categories",
         [&] { return db.insert(db.localChannelCategories(), LocalChannelCategoriesCompanion()); },
         {"channelId", "categoryId"}},
        {"local_epg_programs",
         [&] { return db.insert(db.localEpgPrograms(), program); },
         {"id", "sourceId", "tvgId", "startTime", "endTime"}},
        {"local_detail_cache",
         [&] { return db.insert(db.localDetailCache(), LocalDetailCacheCompanion()); },
         {"tmdbId", "type", "payloadJson", "fetchedAt"}},
        {"local_source_sync_states",
         [&] { return db.insert(db.localSourceSyncStates(), syncState); },
         {"sourceId"}},
    };
    for (const Case& c : cases) {
        try {
            test::waitFor(c.insert());
            ADD_FAILURE() << c.table << ": refused nothing";
        } catch (const DbValidationError& error) {
            // The lists are compared in order. They hold the field names of the records, such as
            // sourceId, and not the column names, such as source_id.
            EXPECT_EQ(error.fields(), c.fields) << c.table;
            for (const QString& field : c.fields)
                EXPECT_TRUE(error.message().contains(field)) << error.what();
        }
    }
    // Since the first statement is what creates the file, its absence shows that the refusals came
    // before any SQL.
    EXPECT_FALSE(QFile::exists(test::databasePath(folder)));
}

TEST(CatalogueValidation, PresentNullsInNotNullColumnsAreNamed) {
    // Typed companions cannot hold null for a NOT NULL column; the rule also
    // guards the generic values written for any table.
    const SqlAssignments values{{"id", QVariant()}, {"user_id", QVariant()}, {"last_vacuum_at", 5}};
    try {
        localAccountStateTable().validateUpdate(values);
        FAIL();
    } catch (const DbValidationError& error) {
        EXPECT_EQ(error.fields(), QStringList{"id"});
    }
    EXPECT_THROW(localAccountStateTable().validateInsert(values), DbValidationError);
    // Leaving id out is fine because its column has a default; giving it as null is not.
    EXPECT_NO_THROW(localAccountStateTable().validateInsert({{"user_id", QVariant()}}));
    // Mixes both kinds of error: source_id is present but null, and type is absent. display_order
    // is absent too but has a default, so it is not named. Column names go in and field names come
    // out.
    const SqlAssignments category{{"id", "x"}, {"source_id", QVariant()}, {"name", "n"}};
    try {
        localCategoriesTable().validateInsert(category);
        FAIL();
    } catch (const DbValidationError& error) {
        EXPECT_EQ(error.fields(), (QStringList{"sourceId", "type"}));
    }
}

TEST_F(CatalogueTables, AnUpdateWritesOnlyPresentFieldsAndRefusesNothingElse) {
    auto companion = minimalChannel("c1");
    companion.searchName = QStringLiteral("arte");
    companion.tmdbId = 42;
    test::waitFor(m_db.insert(m_db.localChannels(), companion));
    LocalChannelsCompanion change;
    // Without this assignment the field would be absent and the stored 42 would survive the
    // update.
    change.tmdbId = std::nullopt;  // present null: written as NULL
    change.quality = QStringLiteral("HD");
    EXPECT_EQ(test::waitFor(m_db.update(m_db.localChannels(), change, "id = ?", {"c1"})), 1);
    // A companion with no fields has nothing to set, so the result is 0 although the WHERE clause
    // matches a row.
    EXPECT_EQ(test::waitFor(m_db.update(m_db.localChannels(), LocalChannelsCompanion(), "id = ?", {"c1"})),
              0);
    const auto row = test::waitFor(m_db.selectSingle(m_db.localChannels(), "WHERE id = ?", {"c1"}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tmdbId, std::nullopt);
    EXPECT_EQ(row->quality, "HD");
    EXPECT_EQ(row->searchName, std::optional<QString>("arte")) << "an absent field keeps the stored value";
}

TEST_F(CatalogueTables, CompanionCopyKeepsEveryOtherField) {
    auto incoming = minimalChannel("new-id");
    incoming.searchName = std::nullopt;
    incoming.tmdbId = 11;
    // The member pointer selects the one field to replace; the result is a new companion and
    // incoming keeps its own id.
    const auto stored = copyWith(incoming, &LocalChannelsCompanion::id, QStringLiteral("stored-id"));
    EXPECT_EQ(stored.id.value(), "stored-id");
    auto expected = incoming;
    expected.id = QStringLiteral("stored-id");
    EXPECT_EQ(stored, expected);
    // A copy that flattened present null into absent would later keep an old search name instead
    // of clearing it, so both states are checked.
    EXPECT_TRUE(stored.searchName.isPresent());
    EXPECT_FALSE(stored.year.isPresent());

    const auto link = LocalChannelCategoriesCompanion::insert("c-old", "cat");
    // The link has its own copyWith, whose first argument replaces the channel id; the category,
    // not passed, is carried over.
    const auto moved = link.copyWith(QStringLiteral("c-new"));
    EXPECT_EQ(moved.channelId.value(), "c-new");
    EXPECT_EQ(moved.categoryId.value(), "cat");
}

TEST(CatalogueRecords, JsonAndTextForms) {
    LocalChannel row = fullChannel();
    // Counting from the epoch makes the expected JSON number independent of the machine's time
    // zone.
    row.addedAt = QDateTime::fromSecsSinceEpoch(1700000123);
    const QJsonObject json = row.toJson();
    // JSON times are in milliseconds although the database stores seconds, so 1700000123 becomes
    // 1700000123000.
    EXPECT_EQ(json.value("addedAt").toInteger(), 1700000123000LL);
    EXPECT_EQ(json.value("tvArchive"), QJsonValue(true));
    // A missing key would read as undefined, for which isNull is false, so an unset field has to
    // appear as an explicit null.
    EXPECT_TRUE(json.value("streamUrl").isNull());
    EXPECT_EQ(json.value("sourceRating").toDouble(), 8.7);
    // One key per column of local_channels, set or not. Adding a column means raising this number.
    EXPECT_EQ(json.keys().size(), 27);
    EXPECT_TRUE(
        row.toString().startsWith("LocalChannel(id: c9, sourceId: s1, sourceLocalRef: 901, xtreamId: 901, "))
        << row.toString().toStdString();
    EXPECT_TRUE(row.toString().endsWith(")"));

    auto companion = minimalChannel("c1");
    // rowid is part of the companion but not of the record's 27 fields, and it is printed last.
    companion.rowid = 5;
    const QString text = companion.toString();
    EXPECT_TRUE(text.startsWith("LocalChannelsCompanion(id: Value(c1), ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(", rowid: Value(5))")) << text.toStdString();

    LocalEpgProgram program{"p",
                            "s",
                            "t",
                            "Title",
                            std::nullopt,
                            QDateTime::fromSecsSinceEpoch(10),
                            QDateTime::fromSecsSinceEpoch(20)};
    EXPECT_EQ(program.toJson().value("startTime").toInteger(), 10000);
    EXPECT_TRUE(program.toJson().value("description").isNull());
}

TEST(CatalogueRecords, RowsAreReadByColumnNameWithAnOptionalPrefix) {
    // The column list is shared by pointer, so many rows of one result can use the same names. The
    // extra column shows that reading goes by name and not by position.
    auto columns = std::make_shared<SqlColumns>(QStringList{"extra", "c.channel_id", "c.category_id"});
    const SqlRow prefixed(columns, {1, "ch", "cat"});
    // The prefix and a dot are put before the column name, so c finds c.channel_id. That lets a
    // joined query carry columns of several tables in one row.
    EXPECT_EQ(LocalChannelCategory::fromRow(prefixed, "c"), (LocalChannelCategory{"ch", "cat"}));
    EXPECT_THROW(LocalChannelCategory::fromRow(prefixed), DbError)
        << "without the prefix the columns are missing";

    auto plain =
        std::make_shared<SqlColumns>(QStringList{"id", "source_id", "name", "type", "display_order"});
    const SqlRow withNull(plain, {"x", "s", QVariant(), "live", 0});
    try {
        LocalCategory::fromRow(withNull);
        FAIL() << "a NULL in a NOT NULL column was read";
    } catch (const DbError& error) {
        // The message has to name the column, since the row alone does not show which value was
        // NULL.
        EXPECT_TRUE(error.message().contains("name")) << error.what();
    }
}

TEST_F(CatalogueTables, CategoriesAndLinks) {
    test::waitFor(
        m_db.insert(m_db.localCategories(), LocalCategoriesCompanion::insert("k1", "s1", "News", "live")));
    auto second = LocalCategoriesCompanion::insert("k2", "s1", "News", "live");
    second.displayOrder = 4;
    test::waitFor(m_db.insert(m_db.localCategories(), second));
    const auto categories = test::waitFor(m_db.selectRows(m_db.localCategories(), "ORDER BY id"));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0], (LocalCategory{"k1", "s1", "News", "live", 0}));
    EXPECT_EQ(categories[1].displayOrder, 4);

    // Channel c1 is not stored in this test, and the link is still accepted, because the table has
    // no foreign keys.
    const auto link = LocalChannelCategoriesCompanion::insert("c1", "k1");
    test::waitFor(m_db.insert(m_db.localChannelCategories(), link, InsertMode::InsertOrIgnore));
    // The link's two columns are its primary key, so the second insert is skipped and reports 0
    // instead of throwing. The plain insert below fails on the same values.
    EXPECT_EQ(test::waitFor(m_db.insert(m_db.localChannelCategories(), link, InsertMode::InsertOrIgnore)), 0);
    EXPECT_THROW(test::waitFor(m_db.insert(m_db.localChannelCategories(), link)), DbError);
    test::waitFor(m_db.deleteWhere(m_db.localCategories(), "id = ?", {"k1"}));
    // No condition is given, so this clears the whole table. The link remains after its category
    // is deleted, which leaves removing links to the caller.
    test::waitFor(m_db.deleteWhere(m_db.localChannels()));
    EXPECT_EQ(count("local_channel_categories"), 1) << "nothing cascades";
}

TEST_F(CatalogueTables, GuideProgrammes) {
    // The end lies an hour before the start on purpose: neither the companion nor the table checks
    // their order.
    auto program = LocalEpgProgramsCompanion::insert(
        "p1", "s1", "tvg.1", "News", at("2024-05-01T12:00:00.900"), at("2024-05-01T11:00:00.000"));
    test::waitFor(m_db.insert(m_db.localEpgPrograms(), program));
    auto row = test::waitFor(m_db.selectSingle(m_db.localEpgPrograms()));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->startTime, at("2024-05-01T12:00:00.000"));
    EXPECT_EQ(row->endTime, at("2024-05-01T11:00:00.000")) << "an end before the start is stored unchanged";
    EXPECT_EQ(row->description, std::nullopt);

    auto again = program;
    again.title = QStringLiteral("Late news");
    again.description = QStringLiteral("At noon");
    // The first companion is for the insert and the second for the update when the key exists. p1
    // is already stored, so the update runs and the row count stays at one.
    test::waitFor(m_db.upsert(m_db.localEpgPrograms(), again, again));
    const auto rows = test::waitFor(m_db.selectRows(m_db.localEpgPrograms()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "Late news");
    EXPECT_EQ(rows[0].description, std::optional<QString>("At noon"));
}

TEST_F(CatalogueTables, DetailCacheKeysByTitleAndType) {
    const QDateTime fetched = at("2024-05-01T10:00:00.800");
    test::waitFor(
        m_db.insert(m_db.localDetailCache(), LocalDetailCacheCompanion::insert(7, "movie", "{}", fetched)));
    // The primary key is the id together with the type, so 7 as movie and 7 as series are separate
    // entries and a second 7 as movie is refused, even with another payload.
    test::waitFor(
        m_db.insert(m_db.localDetailCache(), LocalDetailCacheCompanion::insert(7, "series", "{}", fetched)));
    EXPECT_THROW(test::waitFor(m_db.insert(m_db.localDetailCache(),
                                           LocalDetailCacheCompanion::insert(7, "movie", "[]", fetched))),
                 DbError);
    const auto rows = test::waitFor(m_db.selectRows(m_db.localDetailCache()));
    ASSERT_EQ(rows.size(), 2u);
    // The rows are read without an order, but both carry the same time, so it does not matter
    // which one comes first.
    EXPECT_EQ(rows[0].fetchedAt, at("2024-05-01T10:00:00.000"));
}

TEST_F(CatalogueTables, SyncStatePresentNullClearsAndAbsentKeeps) {
    auto failure = LocalSourceSyncStatesCompanion::insert("s1");
    failure.lastSyncErrorAt = at("2024-05-01T10:15:30.750");
    failure.lastSyncErrorMsg = QStringLiteral("timeout");
    failure.supportsHls = true;
    test::waitFor(m_db.insert(m_db.localSourceSyncStates(), failure));

    // supportsHls is left absent here, so the true stored by the failed sync must survive, while
    // the two error fields are set to null in order to be cleared.
    auto success = LocalSourceSyncStatesCompanion::insert("s1");
    success.lastSyncAt = at("2024-05-01T11:00:00.000");
    success.lastSyncDurationMs = 1900;
    success.lastSyncItemsCount = 12;
    success.lastSyncErrorAt = std::nullopt;
    success.lastSyncErrorMsg = std::nullopt;
    LocalSourceSyncStatesCompanion update = success;
    // Makes the key absent in the update half, so that the conflict changes the other columns and
    // does not rewrite source_id.
    update.sourceId = {};
    test::waitFor(m_db.upsert(m_db.localSourceSyncStates(), success, update));

    const auto row = test::waitFor(m_db.selectSingle(m_db.localSourceSyncStates()));
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (LocalSourceSyncState{"s1", at("2024-05-01T11:00:00.000"), std::nullopt, std::nullopt,
                                          1900, 12, true}));
    // Relies on the row stored above, since the CHECK is tested just for rows the UPDATE touches.
    EXPECT_THROW(test::waitFor(m_db.execute("UPDATE local_source_sync_states SET supports_hls = 3")),
                 DbError);
}

TEST_F(CatalogueTables, TheAccountTableHoldsOnlyRowOne) {
    // An empty table gives an empty result rather than an error, which stands for no account
    // stored yet.
    EXPECT_FALSE(test::waitFor(m_db.selectSingle(m_db.localAccountState())));
    LocalAccountStateCompanion account;
    account.userId = QStringLiteral("u1");
    // The id is left out and the row still lands on 1; the same insert again is refused, so
    // changing the account means updating the row.
    EXPECT_EQ(test::waitFor(m_db.insert(m_db.localAccountState(), account)), 1);
    EXPECT_THROW(test::waitFor(m_db.insert(m_db.localAccountState(), account)), DbError);
    LocalAccountStateCompanion other;
    other.id = 2;
    try {
        test::waitFor(m_db.insert(m_db.localAccountState(), other));
        FAIL();
    } catch (const DbError& error) {
        // No row 2 exists, so this is the CHECK on id speaking and not a duplicate key.
        EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_CHECK);
    }
    const auto rows = test::waitFor(m_db.selectRows(m_db.localAccountState()));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (LocalAccount{1, "u1", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

// The query is bound as a value but is still parsed as a full-text expression, so ar* finds words
// that begin with ar.
int matches(AppDatabase& db, const QString& query) {
    const SqlRows rows = test::waitFor(
        db.select("SELECT count(*) FROM local_channels_fts WHERE local_channels_fts MATCH ?", {query}));
    return rows.front().at(0).toInt();
}

TEST_F(CatalogueTables, TheFullTextIndexFollowsInsertsUpdatesAndDeletes) {
    test::waitFor(m_db.insert(m_db.localChannels(), minimalChannel("c1", "s1", "1")));
    // The entry exists from the start, so a later search name is an update of it and not a first
    // insert.
    EXPECT_EQ(count("local_channels_fts"), 1) << "an entry even without a search name";
    EXPECT_EQ(matches(m_db, "arte"), 0);

    LocalChannelsCompanion named;
    named.searchName = QStringLiteral("arte hd");
    test::waitFor(m_db.update(m_db.localChannels(), named, "id = ?", {"c1"}));
    EXPECT_EQ(matches(m_db, "arte"), 1);
    EXPECT_EQ(matches(m_db, "ar*"), 1);

    // Replacing the row through its unique key leaves only the new row's entry.
    auto replacement = minimalChannel("c2", "s1", "1");
    // c2 repeats the source, type and reference of c1, so the insert removes c1 to make room.
    // SQLite runs delete triggers for such a removal only with recursive triggers switched on;
    // without them the entry for arte would stay behind.
    replacement.searchName = QStringLiteral("zdf");
    test::waitFor(m_db.insert(m_db.localChannels(), replacement, InsertMode::InsertOrReplace));
    EXPECT_EQ(count("local_channels"), 1);
    // Both counts are needed with the two searches: one entry might still be the old one, and a
    // correct hit for zdf might sit beside a leftover.
    EXPECT_EQ(count("local_channels_fts"), 1);
    EXPECT_EQ(matches(m_db, "arte"), 0);
    EXPECT_EQ(matches(m_db, "zdf"), 1);

    test::waitFor(m_db.deleteWhere(m_db.localChannels(), "id = ?", {"c2"}));
    EXPECT_EQ(count("local_channels_fts"), 0);
}

}  // namespace
}  // namespace tavix
