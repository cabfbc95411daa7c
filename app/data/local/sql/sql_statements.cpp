/*
 * Builds the SQL text and the matching argument list for inserts, upserts, updates, deletes and
 * selects. Column names pass through columnIdentifier, which checks them against the table and
 * quotes them, while values become ? marks. SqliteConnection binds by position, so args must
 * follow the order of the marks in the text.
 */
#include "data/local/sql/sql_statements.h"

#include "data/local/sql/db_error.h"

namespace tavix {

namespace {
// Only the table's own columns (and the row id) may name a target column.
QString columnIdentifier(const TableInfo& table, const QString& name) {
    // rowid is let through by name because SQLite provides it without a ColumnInfo in the table
    // definition.
    if (name != QLatin1String("rowid") && !table.column(name))
        throw DbError(QStringLiteral("%1 has no column %2").arg(table.name, name));
    return quoteIdentifier(name);
}

QString whereText(const QString& where) {
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
}
}  // namespace

SqlStatement insertStatement(const TableInfo& table, const SqlAssignments& values, InsertMode mode) {
    QString verb = QStringLiteral("INSERT");
    if (mode == InsertMode::InsertOrReplace)
        verb = QStringLiteral("INSERT OR REPLACE");
    else if (mode == InsertMode::InsertOrIgnore)
        verb = QStringLiteral("INSERT OR IGNORE");
    // SQL has no form with an empty column list, so an insert without values lets the table's
    // defaults fill the row.
    if (values.empty())
        return {QStringLiteral("%1 INTO %2 DEFAULT VALUES").arg(verb, quoteIdentifier(table.name)), {}};
    QStringList names;
    QStringList marks;
    SqlArgs args;
    // Names, marks and args grow together, so the n-th mark always stands for the n-th column and
    // value.
    for (const auto& [name, value] : values) {
        names.append(columnIdentifier(table, name));
        marks.append(QStringLiteral("?"));
        args.append(value);
    }
    return {QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                .arg(verb, quoteIdentifier(table.name), names.join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            args};
}

SqlStatement upsertStatement(const TableInfo& table, const SqlAssignments& insert,
                             const SqlAssignments& update, const QStringList& target) {
    SqlStatement statement = insertStatement(table, insert, InsertMode::Insert);
    // An empty insert yields DEFAULT VALUES, after which SQLite's grammar accepts no ON CONFLICT
    // clause.
    if (insert.empty())
        throw DbError(QStringLiteral("An upsert into %1 needs at least one column").arg(table.name));
    QStringList keys;
    // SQLite requires the conflict target to match a primary key or unique constraint, so a
    // caller's own target has to name such a set of columns.
    for (const QString& name : target.isEmpty() ? table.primaryKey : target)
        keys.append(columnIdentifier(table, name));
    statement.sql += QStringLiteral(" ON CONFLICT (%1) DO ").arg(keys.join(QStringLiteral(", ")));
    if (update.empty()) {
        statement.sql += QStringLiteral("NOTHING");
        return statement;
    }
    QStringList sets;
    for (const auto& [name, value] : update) {
        sets.append(columnIdentifier(table, name) + QStringLiteral(" = ?"));
        // Update values follow the insert values already in args. Inserting id 1 and name a, with
        // an update of name to b, gives VALUES (?, ?) and then SET "name" = ?, bound as 1, a, b.
        statement.args.append(value);
    }
    statement.sql += QStringLiteral("UPDATE SET ") + sets.join(QStringLiteral(", "));
    return statement;
}

SqlStatement updateStatement(const TableInfo& table, const SqlAssignments& values, const QString& where,
                             const SqlArgs& whereArgs) {
    QStringList sets;
    SqlArgs args;
    for (const auto& [name, value] : values) {
        sets.append(columnIdentifier(table, name) + QStringLiteral(" = ?"));
        args.append(value);
    }
    // The SET marks come before the WHERE marks in the text, so the condition's arguments go last.
    args.append(whereArgs);
    return {QStringLiteral("UPDATE %1 SET %2%3")
                .arg(quoteIdentifier(table.name), sets.join(QStringLiteral(", ")), whereText(where)),
            args};
}

SqlStatement deleteStatement(const TableInfo& table, const QString& where, const SqlArgs& whereArgs) {
    return {QStringLiteral("DELETE FROM %1%2").arg(quoteIdentifier(table.name), whereText(where)), whereArgs};
}

SqlStatement selectStatement(const TableInfo& table, const QString& clause, const SqlArgs& args) {
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table.name));
    if (!clause.isEmpty())
        sql += QLatin1Char(' ') + clause;
    return {sql, args};
}

}  // namespace tavix
