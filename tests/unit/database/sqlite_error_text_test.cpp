/*
 * Tests how sqliteErrorText chooses between the connection's own message and the general text of a
 * result code. The fixture gives each test a private in-memory connection, on which real failures
 * are provoked. The connection's message is preferred for its detail, but it may belong to a later
 * call or not exist.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "data/local/sql/sqlite_connection.h"

namespace tavix {
namespace {

class SqliteErrorText : public ::testing::Test {
protected:
    // A constructor cannot use the ASSERT macros, because they return a value-less result from the
    // function, hence EXPECT.
    SqliteErrorText() {
        EXPECT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        sqlite3_extended_result_codes(m_db, 1);
    }
    ~SqliteErrorText() override { sqlite3_close_v2(m_db); }

    sqlite3* m_db = nullptr;
};

TEST_F(SqliteErrorText, AStaleConnectionMessageGivesWayToTheCodesText) {
    // A value over the length limit fails its bind; binding the next value
    // succeeds and leaves the connection saying "not an error".
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, 16);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(m_db, "SELECT ?, ?", -1, &statement, nullptr), SQLITE_OK);
    const QByteArray big(64, 'x');
    // The 64 bytes exceed the limit of 16 set above, which must therefore come before this bind.
    const int rc = sqlite3_bind_text(statement, 1, big.constData(), int(big.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(rc, SQLITE_TOOBIG);
    ASSERT_EQ(sqlite3_bind_int(statement, 2, 1), SQLITE_OK);
    // Pins the precondition: without the stale message the next check would prove nothing.
    ASSERT_STREQ(sqlite3_errmsg(m_db), "not an error");

    EXPECT_EQ(sqliteErrorText(m_db, rc), QStringLiteral("string or blob too big"));
    sqlite3_finalize(statement);
}

TEST_F(SqliteErrorText, AFreshConnectionMessageIsKept) {
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, "SELEC 1", -1, &statement, nullptr);
    ASSERT_EQ(rc, SQLITE_ERROR);
    // The message names the offending word, which the code's general text could not.
    EXPECT_EQ(sqliteErrorText(m_db, rc), QStringLiteral("near \"SELEC\": syntax error"));
    // An extended code of the same failure keeps it as well.
    ASSERT_EQ(
        sqlite3_exec(m_db, "CREATE TABLE t (a UNIQUE); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_NE(sqlite3_exec(m_db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    // The connection's message names the column t.a, while the code alone says just that a
    // constraint failed.
    EXPECT_EQ(sqliteErrorText(m_db, SQLITE_CONSTRAINT_UNIQUE),
              QStringLiteral("UNIQUE constraint failed: t.a"));
}

TEST_F(SqliteErrorText, WithoutAConnectionTheCodesTextIsGiven) {
    EXPECT_EQ(sqliteErrorText(nullptr, SQLITE_FULL), QStringLiteral("database or disk is full"));
}

}  // namespace
}  // namespace tavix
