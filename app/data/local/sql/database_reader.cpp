/*
 * Opens the connection on first use and closes it as a queued job, so reads submitted earlier
 * still run.
 */
#include "data/local/sql/database_reader.h"

namespace tavix {

DatabaseReader::DatabaseReader(Open open) : m_open(std::move(open)) {}

DatabaseReader::~DatabaseReader() = default;

SqliteConnection& DatabaseReader::connection() {
    return m_connection.get(m_open);
}

QFuture<void> DatabaseReader::close() {
    return m_thread.submit<void>([this] { m_connection.close(); });
}

}  // namespace tavix
