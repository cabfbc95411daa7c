#include "data/local/sql/sql_binder.h"

#include <sqlite3.h>

namespace tavix {

void SqlBinder::check(int rc) {
    if (rc != SQLITE_OK && m_error == 0)
        m_error = rc;
    ++m_next;
}

void SqlBinder::null() {
    check(sqlite3_bind_null(m_statement, m_next));
}

void SqlBinder::integer(qint64 value) {
    check(sqlite3_bind_int64(m_statement, m_next, value));
}

void SqlBinder::real(double value) {
    check(sqlite3_bind_double(m_statement, m_next, value));
}

void SqlBinder::text(const QString& value) {
    // SQLite converts to the file's UTF-8 while copying, so no QByteArray is
    // made per value.
    check(sqlite3_bind_text16(m_statement, m_next, value.utf16(),
                              static_cast<int>(value.size() * qsizetype(sizeof(char16_t))),
                              SQLITE_TRANSIENT));
}

}  // namespace tavix
