/*
 * Turns table definitions into CREATE TABLE text and checks a write's values against them before
 * they reach SQLite. Both work from the same ColumnInfo list, so the rules checked here match the
 * constraints written into the schema. Errors list record field names, while the SQL uses the
 * column names.
 */
#include "data/local/sql/table_info.h"

#include "data/local/sql/db_error.h"

namespace tavix {

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    // A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ColumnInfo::definition() const {
    // A required column with default 0 and a check comes out as "tv_archive" INTEGER NOT NULL
    // DEFAULT 0 CHECK ("tv_archive" IN (0, 1)).
    QString text = quoteIdentifier(name) + QLatin1Char(' ') + sqlType +
                   (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (defaultValue) {
        text += QStringLiteral(" DEFAULT ");
        text += defaultIsExpression ? QLatin1Char('(') + *defaultValue + QLatin1Char(')') : *defaultValue;
    }
    if (check)
        text += QLatin1Char(' ') + *check;
    return text;
}

const ColumnInfo* TableInfo::column(const QString& columnName) const {
    // The match is exact, including case, although SQLite itself ignores case in column names. The
    // pointer returned refers into columns and lasts only as long as that vector is unchanged.
    for (const ColumnInfo& info : columns) {
        if (info.name == columnName)
            return &info;
    }
    return nullptr;
}

QStringList TableInfo::columnNames() const {
    QStringList names;
    for (const ColumnInfo& info : columns)
        names.append(info.name);
    return names;
}

QString TableInfo::createSqlNamed(const QString& tableName) const {
    QStringList parts;
    for (const ColumnInfo& info : columns)
        parts.append(info.definition());
    QStringList key;
    for (const QString& columnName : primaryKey)
        key.append(quoteIdentifier(columnName));
    parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", "))));
    // SQL wants table constraints after all the column definitions, so the key and the checks are
    // appended last.
    parts.append(tableChecks);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2);")
        .arg(quoteIdentifier(tableName), parts.join(QStringLiteral(", ")));
}

namespace {
const QVariant* find(const SqlAssignments& values, const QString& columnName) {
    for (const auto& [name, value] : values) {
        if (name == columnName)
            return &value;
    }
    return nullptr;
}
}  // namespace

void TableInfo::validateInsert(const SqlAssignments& values) const {
    QStringList offending;
    QStringList reasons;
    for (const ColumnInfo& info : columns) {
        const QVariant* value = find(values, info.name);
        // A default helps only when the column is left out: an explicit null in a NOT NULL column
        // is refused below even if a default exists. All columns are checked before throwing, so
        // one error names every problem.
        if (!value && !info.nullable && !info.hasDefault()) {
            offending.append(info.fieldName);
            reasons.append(QStringLiteral("%1 is required").arg(info.fieldName));
        } else if (value && value->isNull() && !info.nullable) {
            offending.append(info.fieldName);
            reasons.append(QStringLiteral("%1 must not be null").arg(info.fieldName));
        }
    }
    if (!offending.isEmpty())
        throw DbValidationError(name, offending, reasons.join(QStringLiteral("; ")));
}

void TableInfo::validateUpdate(const SqlAssignments& values) const {
    QStringList offending;
    for (const ColumnInfo& info : columns) {
        // A column that is absent keeps its stored value in an update, so only present nulls
        // count.
        const QVariant* value = find(values, info.name);
        if (value && value->isNull() && !info.nullable)
            offending.append(info.fieldName);
    }
    if (offending.isEmpty())
        return;
    QStringList reasons;
    for (const QString& field : offending)
        reasons.append(QStringLiteral("%1 must not be null").arg(field));
    throw DbValidationError(name, offending, reasons.join(QStringLiteral("; ")));
}

}  // namespace tavix
