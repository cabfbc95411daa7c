#pragma once

#include <QSet>
#include <vector>

#include "data/local/sql/db_table.h"
#include "data/local/sql/sql_statements.h"

namespace tavix {

// Statements collected to run together, in order, on the writer connection
// in one step that either applies all of them or none. Each write is
// validated when it is added, so a refused write throws before anything runs.
class SqlBatch {
public:
    template <typename Table, typename Value>
    void insert(const Table& table, const Value& value, InsertMode mode = InsertMode::Insert) {
        add(insertStatement(table.info(), detail::insertValues(table, value), mode), table.name());
    }
    template <typename Table, typename Value>
    void insertAll(const Table& table, const std::vector<Value>& values,
                   InsertMode mode = InsertMode::Insert) {
        for (const Value& value : values)
            insert(table, value, mode);
    }
    // Insert, or on a conflict of `target` (default: the primary key) update
    // the present fields of `update`.
    template <typename Table>
    void upsert(const Table& table, const typename Table::Companion& insert,
                const typename Table::Companion& update, const QStringList& target = {}) {
        add(upsertStatement(table.info(), detail::insertValues(table, insert),
                            detail::updateValues(table, update), target),
            table.name());
    }
    template <typename Table>
    void update(const Table& table, const typename Table::Companion& values, const QString& where,
                const SqlArgs& whereArgs = {}) {
        SqlAssignments assignments = detail::updateValues(table, values);
        if (!assignments.empty())
            add(updateStatement(table.info(), assignments, where, whereArgs), table.name());
    }
    template <typename Table>
    void deleteWhere(const Table& table, const QString& where, const SqlArgs& whereArgs = {}) {
        add(deleteStatement(table.info(), where, whereArgs), table.name());
    }
    // A hand-written statement; `updates` names the tables it changes.
    void customStatement(const QString& sql, const SqlArgs& args = {}, const QStringList& updates = {});

    const std::vector<SqlStatement>& statements() const { return m_statements; }
    QStringList updatedTables() const { return m_updated.values(); }
    bool isEmpty() const { return m_statements.empty(); }

private:
    void add(SqlStatement statement, const QString& table);

    std::vector<SqlStatement> m_statements;
    QSet<QString> m_updated;
};

}  // namespace tavix
