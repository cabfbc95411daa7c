#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace tavix {

// Column name and value pairs of one write, in column order.
using SqlAssignments = std::vector<std::pair<QString, QVariant>>;

// One column of a catalogue table definition.
struct ColumnInfo {
    QString name;       // SQL name (snake case)
    QString fieldName;  // record field (lower camel case)
    QString sqlType;    // TEXT, INTEGER or REAL
    bool nullable = false;
    // Default: a literal is written unchanged, an expression in parentheses.
    std::optional<QString> defaultValue;
    bool defaultIsExpression = false;
    std::optional<QString> check;  // e.g. CHECK ("tv_archive" IN (0, 1))

    bool hasDefault() const { return defaultValue.has_value(); }
    // "name" TYPE [NOT] NULL [DEFAULT x] [CHECK (...)], also used by ADD COLUMN.
    QString definition() const;
};

// The definition of one catalogue table: columns in a fixed order, primary
// key and table checks. All SQL identifiers of the typed layer come from
// these definitions, never from data.
struct TableInfo {
    QString name;
    std::vector<ColumnInfo> columns;
    QStringList primaryKey;
    QStringList tableChecks;

    const ColumnInfo* column(const QString& columnName) const;
    QStringList columnNames() const;
    // CREATE TABLE IF NOT EXISTS "name" (...); under this or another name.
    QString createSql() const { return createSqlNamed(name); }
    QString createSqlNamed(const QString& tableName) const;

    // Before an insert: every NOT NULL column without default is present,
    // and no NOT NULL column is present with null. Throws DbValidationError
    // naming each offending field.
    void validateInsert(const SqlAssignments& values) const;
    // Before an update: no NOT NULL column is present with null.
    void validateUpdate(const SqlAssignments& values) const;
};

// Double-quoted SQL identifier.
QString quoteIdentifier(const QString& name);

}  // namespace tavix
