#pragma once

#include <exception>
#include <functional>

#include "data/local/sql/db_error.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

// A connection opened at its first use, on the one thread that uses it. A
// failed open is kept: every later use fails with the same error. Once
// closed, every use fails and it never reopens.
class LazyConnection {
public:
    using Open = std::function<void(SqliteConnection&)>;

    // What a use after closing fails with.
    static DbError closedError();

    // The open connection; `open` runs on the first call only.
    SqliteConnection& get(const Open& open);
    // Whether an open has been tried.
    bool tried() const { return m_tried; }
    void close();

    // The connection itself, open or not (for interrupting its statements).
    SqliteConnection& unopened() { return m_connection; }

private:
    SqliteConnection m_connection;
    bool m_tried = false;
    bool m_closed = false;
    std::exception_ptr m_failure;
};

}  // namespace tavix
