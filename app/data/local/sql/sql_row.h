#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace tavix {

// The column names of one result set, shared by all its rows.
class SqlColumns {
public:
    explicit SqlColumns(QStringList names);

    const QStringList& names() const { return m_names; }
    // Index of the first column with this name, or -1.
    int indexOf(const QString& name) const { return m_index.value(name, -1); }

private:
    QStringList m_names;
    QHash<QString, int> m_index;
};

// One result row: values by column name (integers as qint64, reals as double,
// texts as QString, blobs as QByteArray, NULL as a null QVariant).
class SqlRow {
public:
    SqlRow() = default;
    SqlRow(std::shared_ptr<const SqlColumns> columns, QVariantList values)
        : m_columns(std::move(columns)), m_values(std::move(values)) {}

    bool contains(const QString& column) const { return m_columns && m_columns->indexOf(column) >= 0; }
    // The value of the first column with this name; null when absent.
    QVariant value(const QString& column) const;
    QVariant at(int index) const { return m_values.value(index); }
    int size() const { return static_cast<int>(m_values.size()); }
    QStringList columnNames() const { return m_columns ? m_columns->names() : QStringList(); }

private:
    std::shared_ptr<const SqlColumns> m_columns;
    QVariantList m_values;
};

using SqlRows = std::vector<SqlRow>;
// Bound arguments of one statement, in parameter order.
using SqlArgs = QVariantList;

}  // namespace tavix
