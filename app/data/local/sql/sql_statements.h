#pragma once

#include <QString>
#include <QStringList>

#include "data/local/sql/sql_row.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// How an insert treats a row whose key already exists.
enum class InsertMode { Insert, InsertOrReplace, InsertOrIgnore };

// One statement with its bound values.
struct SqlStatement {
    QString sql;
    SqlArgs args;
};

// Statement text of the typed layer. Identifiers come from the table
// definition; every value is bound. `where` and `clause` are SQL text written
// in our own code, with "?" for their bound `whereArgs`.
SqlStatement insertStatement(const TableInfo& table, const SqlAssignments& values, InsertMode mode);
// INSERT ... ON CONFLICT (target) DO UPDATE SET <update> (DO NOTHING when the
// update is empty). An empty target means the primary key.
SqlStatement upsertStatement(const TableInfo& table, const SqlAssignments& insert,
                             const SqlAssignments& update, const QStringList& target = {});
SqlStatement updateStatement(const TableInfo& table, const SqlAssignments& values, const QString& where,
                             const SqlArgs& whereArgs);
SqlStatement deleteStatement(const TableInfo& table, const QString& where, const SqlArgs& whereArgs);
// SELECT * FROM "table" <clause>
SqlStatement selectStatement(const TableInfo& table, const QString& clause, const SqlArgs& args);

}  // namespace tavix
