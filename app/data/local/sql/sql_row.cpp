/*
 * Finds row values by column name through a name index.
 */
#include "data/local/sql/sql_row.h"

namespace tavix {

SqlColumns::SqlColumns(QStringList names) : m_names(std::move(names)) {
    for (int i = 0; i < m_names.size(); ++i) {
        // QHash::insert would overwrite, so for the names a, b, a this keeps a at 0 instead of 2.
        if (!m_index.contains(m_names[i]))
            m_index.insert(m_names[i], i);
    }
}

QVariant SqlRow::value(const QString& column) const {
    if (!m_columns)
        return {};
    const int index = m_columns->indexOf(column);
    return index < 0 ? QVariant() : m_values.value(index);
}

}  // namespace tavix
