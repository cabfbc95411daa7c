#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <stdexcept>

#include "data/local/app_database.h"
#include "data/local/sql/db_error.h"
#include "wait_for.h"

namespace tavix {
namespace {

class DatabaseStatements : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    AppDatabase m_db{m_folder.path()};

    int channelCount(const DbExecutor& executor) {
        return test::waitFor(executor.select("SELECT count(*) FROM local_channels")).front().at(0).toInt();
    }
};

LocalChannelsCompanion channel(const QString& id, int order) {
    return LocalChannelsCompanion::insert(id, "s1", QString::number(order), "live", id, id, order);
}

TEST_F(DatabaseStatements, ATransactionCommitsAndReportsItsTablesOnce) {
    QSignalSpy updates(&m_db, &AppDatabase::tablesUpdated);
    const int written = test::waitFor(m_db.transaction<int>([this](DbExecutor& tx) -> QCoro::Task<int> {
        auto first = tx.insert(m_db.localChannels(), channel("a", 1));
        co_await first;
        auto second = tx.insert(m_db.localChannels(), channel("b", 2));
        co_await second;
        auto link =
            tx.insert(m_db.localChannelCategories(), LocalChannelCategoriesCompanion::insert("a", "k"));
        co_await link;
        co_return 3;
    }));
    EXPECT_EQ(written, 3);
    EXPECT_EQ(channelCount(m_db), 2);
    ASSERT_EQ(updates.size(), 1);
    QStringList tables = updates.at(0).at(0).toStringList();
    tables.sort();
    EXPECT_EQ(tables, (QStringList{"local_channel_categories", "local_channels"}));
}

TEST_F(DatabaseStatements, ATransactionThatThrowsRollsBackAndPassesTheError) {
    QSignalSpy updates(&m_db, &AppDatabase::tablesUpdated);
    try {
        test::waitFor(m_db.transaction<void>([this](DbExecutor& tx) -> QCoro::Task<void> {
            auto insert = tx.insert(m_db.localChannels(), channel("a", 1));
            co_await insert;
            throw std::runtime_error("parse failed");
        }));
        FAIL() << "the error was swallowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "parse failed");
    }
    EXPECT_EQ(channelCount(m_db), 0);
    EXPECT_EQ(updates.size(), 0);
    // The connection is free again.
    test::waitFor(m_db.insert(m_db.localChannels(), channel("b", 2)));
    EXPECT_EQ(channelCount(m_db), 1);
}

TEST_F(DatabaseStatements, StatementsFromOutsideWaitForTheTransactionAndReadersSeeTheStateBefore) {
    test::waitFor(m_db.insert(m_db.localChannels(), channel("before", 0)));
    int readDuring = -1;
    int insideAfterOutsideWrite = -1;
    std::optional<QCoro::Task<qint64>> outsideWrite;
    test::waitFor(m_db.transaction<void>([&](DbExecutor& tx) -> QCoro::Task<void> {
        auto insert = tx.insert(m_db.localChannels(), channel("inside", 1));
        co_await insert;
        // Issued while the transaction is open: must run after it.
        outsideWrite.emplace(m_db.insert(m_db.localChannels(), channel("outside", 2)));
        // The reader answers at once, with the committed state only.
        auto read = m_db.select("SELECT count(*) FROM local_channels");
        readDuring = (co_await read).front().at(0).toInt();
        auto inside = tx.select("SELECT count(*) FROM local_channels");
        insideAfterOutsideWrite = (co_await inside).front().at(0).toInt();
    }));
    EXPECT_EQ(readDuring, 1);
    EXPECT_EQ(insideAfterOutsideWrite, 2) << "the outside write ran inside the transaction";
    ASSERT_TRUE(outsideWrite);
    test::waitFor(*outsideWrite);
    EXPECT_EQ(channelCount(m_db), 3);
}

TEST_F(DatabaseStatements, ABatchAppliesAllOrNothing) {
    SqlBatch good;
    good.insert(m_db.localChannels(), channel("a", 1));
    good.insertAll(m_db.localChannels(),
                   std::vector<LocalChannelsCompanion>{channel("b", 2), channel("c", 3)});
    good.customStatement("UPDATE local_channels SET quality = ? WHERE id = ?", {"HD", "a"},
                         {"local_channels"});
    test::waitFor(m_db.batch(good));
    EXPECT_EQ(channelCount(m_db), 3);

    SqlBatch bad;
    bad.insert(m_db.localChannels(), channel("d", 4));
    bad.insert(m_db.localChannels(), channel("a", 9));  // duplicate id
    EXPECT_THROW(test::waitFor(m_db.batch(bad)), DbError);
    EXPECT_EQ(channelCount(m_db), 3);

    SqlBatch refused;
    EXPECT_THROW(refused.insert(m_db.localChannels(), LocalChannelsCompanion()), DbValidationError);
    EXPECT_TRUE(refused.isEmpty());
}

TEST_F(DatabaseStatements, ABatchInsideATransactionRollsBackWithIt) {
    EXPECT_THROW(test::waitFor(m_db.transaction<void>([this](DbExecutor& tx) -> QCoro::Task<void> {
                     SqlBatch batch;
                     batch.insert(m_db.localChannels(), channel("a", 1));
                     auto run = tx.batch(batch);
                     co_await run;
                     throw DbError("later step failed");
                 })),
                 DbError);
    EXPECT_EQ(channelCount(m_db), 0);
}

TEST_F(DatabaseStatements, AWriteIsVisibleToTheNextRead) {
    for (int i = 0; i < 20; ++i) {
        test::waitFor(m_db.insert(m_db.localChannels(), channel(QString::number(i), i)));
        EXPECT_EQ(channelCount(m_db), i + 1);
    }
}

TEST_F(DatabaseStatements, SqlErrorsReachTheCallerUnchangedAndTheConnectionGoesOn) {
    try {
        test::waitFor(m_db.execute("INSERT INTO no_such_table VALUES (1)"));
        FAIL();
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains("no such table")) << error.what();
    }
    EXPECT_THROW(test::waitFor(m_db.select("SELECT ? + ?", {1})), DbError) << "a missing value is an error";
    EXPECT_THROW(test::waitFor(m_db.execute("SELECT 1; SELECT 2")), DbError) << "one statement per call";
    EXPECT_EQ(channelCount(m_db), 0);
}

TEST_F(DatabaseStatements, ValuesAreBoundNeverSpliced) {
    const QString hostile = "x'); DROP TABLE local_channels; --";
    auto companion = channel(hostile, 1);
    test::waitFor(m_db.insert(m_db.localChannels(), companion));
    const auto rows = test::waitFor(m_db.selectRows(m_db.localChannels(), "WHERE id = ?", {hostile}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].id, hostile);
}

}  // namespace
}  // namespace tavix
