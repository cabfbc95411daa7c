#include "data/local/sql/database_reader.h"

#include "data/local/sql/db_error.h"

namespace tavix {

DatabaseReader::DatabaseReader(Open open) : m_open(std::move(open)) {}

DatabaseReader::~DatabaseReader() = default;

void DatabaseReader::throwClosed() {
    throw DbError(QStringLiteral("The catalogue database is closed"));
}

SqliteConnection& DatabaseReader::connection() {
    if (m_closed)
        throwClosed();
    if (m_failure)
        std::rethrow_exception(m_failure);
    if (m_tried)
        return m_connection;
    m_tried = true;
    try {
        m_open(m_connection);
    } catch (...) {
        m_failure = std::current_exception();
        m_connection.close();
        throw;
    }
    return m_connection;
}

QFuture<void> DatabaseReader::close() {
    return m_thread.submit<void>([this] {
        m_closed = true;
        m_connection.close();
    });
}

}  // namespace tavix
