#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace tavix {

class SqlBinder;
class SqliteConnection;

// A statement that takes several rows of values in one text: head, then one
// "(?,…)" group per row, then tail. Bulk writers send many rows a statement
// because one statement per row costs more than the insert itself. The text
// of each row count is built once and kept, so the connection's statement
// cache prepares it once.
class MultiRowStatement {
public:
    // `head` ends where the row groups start ("… VALUES " or "… IN (VALUES ");
    // `columns` is the number of values per row.
    MultiRowStatement(QString head, int columns, QString tail = {});

    const QString& text(int rows);

    // Writes rows [0, count), at most `perStatement` to a statement, in
    // order; `bindRow` binds the values of one row.
    using RowBinder = std::function<void(SqlBinder& bind, qsizetype row)>;
    void write(SqliteConnection& connection, qsizetype count, int perStatement, const RowBinder& bindRow);

private:
    QString m_head;
    QString m_group;
    QString m_tail;
    QHash<int, QString> m_texts;
};

}  // namespace tavix
