/*
 * Appends statements in call order and gathers the changed tables in a set, so a table written
 * repeatedly is listed once.
 */
#include "data/local/sql/sql_batch.h"

namespace tavix {

void SqlBatch::customStatement(const QString& sql, const SqlArgs& args, const QStringList& updates) {
    m_statements.push_back({sql, args});
    for (const QString& table : updates)
        m_updated.insert(table);
}

void SqlBatch::add(SqlStatement statement, const QString& table) {
    m_statements.push_back(std::move(statement));
    m_updated.insert(table);
}

}  // namespace tavix
