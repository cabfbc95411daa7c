/*
 * Converts records to SQL assignments, JSON, text and hashes, and rebuilds rows from query
 * results. SqlTraits handles a single value; forEachField pairs the members from fields() with the
 * table's columns by position, and the output functions build on both. rowFromSql and rowHash walk
 * fields() themselves. Position is the only link between member and column, so reordering one side
 * alone puts values under the wrong names.
 */
#pragma once

// Generic forms of the catalogue row and companion records: SQL values, JSON,
// text, reading from result rows and hashing. A record lists its members in
// column order (`fields()`); the table definition gives their names.

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <optional>
#include <tuple>

#include "data/local/sql/db_error.h"
#include "data/local/sql/field_value.h"
#include "data/local/sql/sql_row.h"
#include "data/local/sql/table_info.h"

namespace tavix {

// Has no general definition, so a field whose type lacks a specialization below fails to compile.
template <typename T>
struct SqlTraits;

template <>
struct SqlTraits<QString> {
    static QVariant toSql(const QString& v) { return v; }
    static QString fromSql(const QVariant& v) { return v.toString(); }
    static QJsonValue toJson(const QString& v) { return v; }
    static QString toText(const QString& v) { return v; }
};

template <>
struct SqlTraits<qint64> {
    static QVariant toSql(qint64 v) { return QVariant::fromValue<qint64>(v); }
    static qint64 fromSql(const QVariant& v) { return v.toLongLong(); }
    static QJsonValue toJson(qint64 v) { return v; }
    static QString toText(qint64 v) { return QString::number(v); }
};

template <>
struct SqlTraits<double> {
    static QVariant toSql(double v) { return v; }
    static double fromSql(const QVariant& v) { return v.toDouble(); }
    static QJsonValue toJson(double v) { return v; }
    // Uses Qt's default of six significant digits, so 1234567.5 becomes 1.23457e+06; the text
    // can't restore the exact value.
    static QString toText(double v) { return QString::number(v); }
};

// Booleans are INTEGER 0 or 1; any non-zero value reads as true.
template <>
struct SqlTraits<bool> {
    static QVariant toSql(bool v) { return QVariant::fromValue<qint64>(v ? 1 : 0); }
    static bool fromSql(const QVariant& v) { return v.toLongLong() != 0; }
    static QJsonValue toJson(bool v) { return v; }
    static QString toText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
};

// Instants are whole Unix seconds (fraction dropped), read back as local time;
// JSON carries milliseconds since the epoch.
template <>
struct SqlTraits<QDateTime> {
    // An instant of 1500 ms is stored as 1 and reads back as 1000 ms, so a value that has been
    // through the database can differ from the original in JSON and in comparisons.
    static QVariant toSql(const QDateTime& v) { return QVariant::fromValue<qint64>(v.toSecsSinceEpoch()); }
    static QDateTime fromSql(const QVariant& v) { return QDateTime::fromSecsSinceEpoch(v.toLongLong()); }
    static QJsonValue toJson(const QDateTime& v) { return v.toMSecsSinceEpoch(); }
    static QString toText(const QDateTime& v) { return v.toString(Qt::ISODateWithMs); }
};

// Adds null to the traits of the inner type: an empty optional turns into a null QVariant and
// back, and the inner conversions run only when there is a value.
template <typename T>
struct SqlTraits<std::optional<T>> {
    static QVariant toSql(const std::optional<T>& v) { return v ? SqlTraits<T>::toSql(*v) : QVariant(); }
    static std::optional<T> fromSql(const QVariant& v) {
        return v.isNull() ? std::nullopt : std::optional<T>(SqlTraits<T>::fromSql(v));
    }
    static QJsonValue toJson(const std::optional<T>& v) {
        return v ? SqlTraits<T>::toJson(*v) : QJsonValue(QJsonValue::Null);
    }
    static QString toText(const std::optional<T>& v) {
        return v ? SqlTraits<T>::toText(*v) : QStringLiteral("null");
    }
};

namespace record {

template <typename T>
constexpr bool isOptional = false;
template <typename T>
constexpr bool isOptional<std::optional<T>> = true;

// Calls visit with each column and its member value. Visitors are generic lambdas because the
// value's type changes from field to field.
template <typename R, typename F>
void forEachField(const R& record, const TableInfo& table, F&& visit) {
    std::size_t index = 0;
    // The comma fold runs left to right, which keeps index in step with fields().
    std::apply([&](auto... member) { (visit(table.columns.at(index++), record.*member), ...); }, R::fields());
}

// SQL form of a row: every non-null field.
template <typename R>
SqlAssignments rowToSql(const R& row, const TableInfo& table) {
    SqlAssignments out;
    forEachField(row, table, [&](const ColumnInfo& column, const auto& value) {
        QVariant sql = SqlTraits<std::decay_t<decltype(value)>>::toSql(value);
        // A skipped null leaves the column out of the statement, so an insert falls back to the
        // column's default.
        if (!sql.isNull())
            out.emplace_back(column.name, std::move(sql));
    });
    return out;
}

// Keys are the field names, not the SQL column names. Empty optionals stay in the object as JSON
// null, unlike in rowToSql, which drops them.
template <typename R>
QJsonObject rowToJson(const R& row, const TableInfo& table) {
    QJsonObject out;
    forEachField(row, table, [&](const ColumnInfo& column, const auto& value) {
        out.insert(column.fieldName, SqlTraits<std::decay_t<decltype(value)>>::toJson(value));
    });
    return out;
}

// For recordName R, a field id of 7 and an empty optional field name, the result is R(id: 7, name:
// null).
template <typename R>
QString rowToText(const R& row, const TableInfo& table, const QString& recordName) {
    QStringList parts;
    forEachField(row, table, [&](const ColumnInfo& column, const auto& value) {
        parts.append(column.fieldName + QStringLiteral(": ") +
                     SqlTraits<std::decay_t<decltype(value)>>::toText(value));
    });
    return recordName + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Finds values by column name, so the order of the result's columns doesn't matter. A prefix
// separates the tables of a join: with prefix c, column id is read from c.id.
template <typename R>
R rowFromSql(const SqlRow& row, const TableInfo& table, const QString& prefix) {
    R record;
    const QString lead = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    std::size_t index = 0;
    std::apply(
        [&](auto... member) {
            (
                [&](auto pointer) {
                    using Value = std::decay_t<decltype(record.*pointer)>;
                    const ColumnInfo& column = table.columns.at(index++);
                    // Most reads have no prefix: no name is built per column then.
                    const QVariant value = row.value(lead.isEmpty() ? column.name : lead + column.name);
                    // Without this check a NULL would pass silently as 0, false or an empty
                    // string, because QVariant conversions give defaults.
                    if constexpr (!isOptional<Value>) {
                        if (value.isNull())
                            throw DbError(QStringLiteral("Cannot read %1: column %2 of %3 is NULL")
                                              .arg(QString::fromLatin1(R::kRecordName), lead + column.name,
                                                   table.name));
                    }
                    record.*pointer = SqlTraits<Value>::fromSql(value);
                }(member),
                ...);
        },
        R::fields());
    return record;
}

template <typename T>
size_t hashValue(const T& value, size_t seed) {
    using ::qHash;
    // The changed seed helps tell an optional holding 0 from an empty one, which hashes 0 with the
    // plain seed.
    if constexpr (isOptional<T>)
        return value ? hashValue(*value, seed ^ 0x9e37u) : qHash(0, seed);
    else
        return qHash(value, seed);
}

template <typename R>
size_t rowHash(const R& row, size_t seed) {
    size_t hash = seed;
    // Each field's hash seeds the next, so the order of values counts. With seed 0 the first field
    // is hashed with seed 7.
    std::apply([&](auto... member) { ((hash = hashValue(row.*member, hash * 31u + 7u)), ...); }, R::fields());
    return hash;
}

// SQL form of a companion: the present fields only.
template <typename C>
SqlAssignments companionToSql(const C& companion, const TableInfo& table) {
    SqlAssignments out;
    forEachField(companion, table, [&](const ColumnInfo& column, const auto& field) {
        using Value = typename std::decay_t<decltype(field)>::ValueType;
        // Tests presence, not null: a present std::nullopt is kept as a null assignment, so an
        // update can clear a column.
        if (field.isPresent())
            out.emplace_back(column.name, SqlTraits<Value>::toSql(field.value()));
    });
    return out;
}

// Returns the parts unjoined. A present id of 7 gives id: Value(7), an absent one id:
// Value.absent().
template <typename C>
QStringList companionTextParts(const C& companion, const TableInfo& table) {
    QStringList parts;
    forEachField(companion, table, [&](const ColumnInfo& column, const auto& field) {
        using Value = typename std::decay_t<decltype(field)>::ValueType;
        parts.append(column.fieldName + QStringLiteral(": ") +
                     (field.isPresent() ? QStringLiteral("Value(") + SqlTraits<Value>::toText(field.value()) +
                                              QLatin1Char(')')
                                        : QStringLiteral("Value.absent()")));
    });
    return parts;
}

}  // namespace record

}  // namespace tavix
