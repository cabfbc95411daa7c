#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/sql/db_error.h"
#include "data/local/sql/multi_row_statement.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {
namespace {

class BulkStatements : public ::testing::Test {
protected:
    BulkStatements() {
        m_connection.open(m_folder.filePath(QStringLiteral("bulk.sqlite")));
        m_connection.execute(QStringLiteral("CREATE TABLE t (i INTEGER, r REAL, s TEXT)"));
    }

    QTemporaryDir m_folder;
    SqliteConnection m_connection;
};

TEST_F(BulkStatements, BoundValuesReadBackThroughTheCursor) {
    const QString insert = QStringLiteral("INSERT INTO t (i, r, s) VALUES (?, ?, ?), (?, ?, ?)");
    EXPECT_EQ(m_connection.executeBound(insert,
                                        [](SqlBinder& bind) {
                                            bind.integer(qint64(1) << 40);
                                            bind.real(2.5);
                                            bind.text(QStringLiteral("Ñandú 🎬"));
                                            bind.integer(std::optional<qint64>());
                                            bind.real(std::optional<double>());
                                            bind.text(std::optional<QString>(QString()));
                                        }),
              2);

    struct Seen {
        std::optional<qint64> i;
        double r;
        std::optional<QString> s;
        std::string utf8;
    };
    std::vector<Seen> seen;
    m_connection.forEachRow(QStringLiteral("SELECT i, r, s FROM t WHERE i IS NULL OR i > ? ORDER BY i"), {0},
                            [&seen](const SqlCursor& row) {
                                seen.push_back({row.optionalInteger(0), row.real(1), row.optionalText(2),
                                                std::string(row.utf8(2))});
                            });
    ASSERT_EQ(seen.size(), 2u);
    // NULL sorts first: the row of absent values, then the full one.
    EXPECT_EQ(seen[0].i, std::nullopt);
    EXPECT_EQ(seen[0].r, 0.0);
    EXPECT_EQ(seen[0].s, QString(""));  // an empty text is not NULL
    EXPECT_EQ(seen[1].i, qint64(1) << 40);
    EXPECT_EQ(seen[1].r, 2.5);
    EXPECT_EQ(seen[1].s, QStringLiteral("Ñandú 🎬"));
    EXPECT_EQ(seen[1].utf8, QStringLiteral("Ñandú 🎬").toStdString());
    EXPECT_EQ(m_connection.select(QStringLiteral("SELECT count(*) FROM t WHERE s IS NULL")).front().at(0), 0);
}

TEST_F(BulkStatements, AWrongNumberOfValuesFailsBeforeAnythingIsWritten) {
    const QString insert = QStringLiteral("INSERT INTO t (i, s) VALUES (?, ?)");
    for (const int given : {1, 3}) {
        SCOPED_TRACE(given);
        EXPECT_THROW(m_connection.executeBound(insert,
                                               [given](SqlBinder& bind) {
                                                   for (int i = 0; i < given; ++i)
                                                       bind.integer(qint64(i));
                                               }),
                     DbError);
    }
    EXPECT_EQ(m_connection.select(QStringLiteral("SELECT count(*) FROM t")).front().at(0), 0);
    // The cached statement is reusable after the failures.
    EXPECT_EQ(m_connection.executeBound(insert,
                                        [](SqlBinder& bind) {
                                            bind.integer(qint64(7));
                                            bind.text(QStringLiteral("x"));
                                        }),
              1);
}

TEST_F(BulkStatements, AnErrorInsideTheRowCallbackLeavesTheStatementReusable) {
    m_connection.execute(QStringLiteral("INSERT INTO t (i) VALUES (1), (2), (3)"));
    const QString query = QStringLiteral("SELECT i FROM t ORDER BY i");
    int visited = 0;
    EXPECT_THROW(m_connection.forEachRow(query, {},
                                         [&visited](const SqlCursor& row) {
                                             ++visited;
                                             if (row.integer(0) == 2)
                                                 throw DbError(QStringLiteral("stop"));
                                         }),
                 DbError);
    EXPECT_EQ(visited, 2);
    qint64 sum = 0;
    m_connection.forEachRow(query, {}, [&sum](const SqlCursor& row) { sum += row.integer(0); });
    EXPECT_EQ(sum, 6);
}

TEST_F(BulkStatements, RowsGoInStatementsOfAtMostTheGivenSizeInOrder) {
    MultiRowStatement insert(QStringLiteral("INSERT INTO t (i, s) VALUES "), 2);
    EXPECT_EQ(insert.text(2), QStringLiteral("INSERT INTO t (i, s) VALUES (?,?),(?,?)"));
    QStringList statements;
    m_connection.setStatementObserver([&statements](const QString& sql) { statements << sql; });
    insert.write(m_connection, 5, 2, [](SqlBinder& bind, qsizetype row) {
        bind.integer(qint64(row));
        bind.text(QStringLiteral("r%1").arg(row));
    });
    m_connection.setStatementObserver({});
    EXPECT_EQ(statements, QStringList({insert.text(2), insert.text(2), insert.text(1)}));
    QStringList rows;
    m_connection.forEachRow(
        QStringLiteral("SELECT i, s FROM t ORDER BY rowid"), {},
        [&rows](const SqlCursor& row) { rows << QString::number(row.integer(0)) + row.text(1); });
    EXPECT_EQ(rows, QStringList({"0r0", "1r1", "2r2", "3r3", "4r4"}));

    // A tail closes the text; no rows write nothing.
    MultiRowStatement remove(QStringLiteral("DELETE FROM t WHERE (i, s) IN (VALUES "), 2,
                             QStringLiteral(")"));
    remove.write(m_connection, 0, 2, [](SqlBinder&, qsizetype) { ADD_FAILURE(); });
    remove.write(m_connection, 2, 400, [](SqlBinder& bind, qsizetype row) {
        bind.integer(row);
        bind.text(QStringLiteral("r%1").arg(row));
    });
    EXPECT_EQ(m_connection.select(QStringLiteral("SELECT count(*) FROM t")).front().at(0), 3);
}

}  // namespace
}  // namespace tavix
