/*
 * Reads the columns of the row a statement stands on through SQLite's column functions, with
 * text() built on utf8() and the optional readers testing for NULL before they convert.
 */
#include "data/local/sql/sql_cursor.h"

#include <sqlite3.h>

namespace tavix {

bool SqlCursor::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqlCursor::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::optional<qint64> SqlCursor::optionalInteger(int column) const {
    // SQLite reads NULL as the integer 0, so without this test a missing value would look like a
    // stored 0.
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

double SqlCursor::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string_view SqlCursor::utf8(int column) const {
    // The pointer is fetched before the length because sqlite3_column_text may convert the value
    // to UTF-8, and sqlite3_column_bytes then counts the converted bytes.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!text)
        return {};
    return std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(m_statement, column)));
}

int SqlCursor::columnCount() const {
    return sqlite3_column_count(m_statement);
}

int SqlCursor::storageClass(int column) const {
    return sqlite3_column_type(m_statement, column);
}

QString SqlCursor::text(int column) const {
    const std::string_view bytes = utf8(column);
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<QString> SqlCursor::optionalText(int column) const {
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

}  // namespace tavix
