/*
 * Builds and runs statements that carry many rows. The constructor prepares the group for one row,
 * text repeats it for a row count, and write cuts the rows into chunks.
 */
#include "data/local/sql/multi_row_statement.h"

#include <QStringList>
#include <algorithm>

#include "data/local/sql/sqlite_connection.h"

namespace tavix {

MultiRowStatement::MultiRowStatement(QString head, int columns, QString tail)
    : m_head(std::move(head)), m_tail(std::move(tail)) {
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks << QStringLiteral("?");
    m_group = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

const QString& MultiRowStatement::text(int rows) {
    auto found = m_texts.find(rows);
    if (found == m_texts.end()) {
        QStringList groups;
        for (int i = 0; i < rows; ++i)
            groups << m_group;
        found = m_texts.insert(rows, m_head + groups.join(QLatin1Char(',')) + m_tail);
    }
    return *found;
}

void MultiRowStatement::write(SqliteConnection& connection, qsizetype count, int perStatement,
                              const RowBinder& bindRow) {
    // With count 1050 and perStatement 500 the chunks hold 500, 500 and 50 rows, so two texts
    // serve three statements. perStatement must be positive, or start never moves forward.
    for (qsizetype start = 0; start < count; start += perStatement) {
        const qsizetype end = std::min(count, start + perStatement);
        connection.executeBound(text(int(end - start)), [&](SqlBinder& bind) {
            for (qsizetype row = start; row < end; ++row)
                bindRow(bind, row);
        });
    }
}

}  // namespace tavix
