/*
 * Checks the states in a fixed order: closed first, then a kept failure, then an earlier success,
 * and opens only when none applies.
 */
#include "data/local/sql/lazy_connection.h"

namespace tavix {

DbError LazyConnection::closedError() {
    return DbError(QStringLiteral("The catalogue database is closed"));
}

SqliteConnection& LazyConnection::get(const Open& open) {
    if (m_closed)
        throw closedError();
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (m_tried)
        return m_connection;
    m_tried = true;
    try {
        open(m_connection);
    } catch (...) {
        m_failure = std::current_exception();
        // Releases whatever a half-finished open left behind.
        m_connection.close();
        throw;
    }
    return m_connection;
}

void LazyConnection::close() {
    m_closed = true;
    m_connection.close();
}

}  // namespace tavix
