#pragma once

#include <QFuture>
#include <atomic>
#include <functional>
#include <memory>

#include "base/async/cancel_token.h"
#include "data/local/sql/database_thread.h"
#include "data/local/sql/lazy_connection.h"
#include "data/local/sql/read_interrupter.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

// One read-only connection of the database file on a thread of its own,
// running its reads one at a time. It opens at its first job through `open`;
// when that fails, the error is kept and every later job fails with it.
class DatabaseReader {
public:
    using Open = std::function<void(SqliteConnection&)>;

    explicit DatabaseReader(Open open);
    ~DatabaseReader();
    DatabaseReader(const DatabaseReader&) = delete;
    DatabaseReader& operator=(const DatabaseReader&) = delete;

    template <typename T>
    QFuture<T> read(std::function<T(SqliteConnection&)> work) {
        return submit<T>([this, work = std::move(work)] { return work(connection()); });
    }
    // A read that stops when `cancel` is cancelled: skipped before it starts,
    // its statement interrupted while it runs; it then fails with
    // CancelledError.
    template <typename T>
    QFuture<T> read(std::function<T(SqliteConnection&)> work, CancelToken cancel) {
        return submit<T>([this, work = std::move(work), cancel = std::move(cancel)] {
            SqliteConnection& opened = connection();
            return m_interrupter->run<T>(cancel, [&] { return work(opened); });
        });
    }

    // Reads queued or running: the database hands a read to the least busy
    // of its readers.
    int pendingReads() const { return m_pending.load(std::memory_order_relaxed); }

    // Closes the connection; later jobs fail. Never reopens.
    QFuture<void> close();

private:
    // Counts a job from its submission to its end.
    class Pending {
    public:
        explicit Pending(std::atomic<int>& count) : m_count(count) {}
        ~Pending() { m_count.fetch_sub(1, std::memory_order_relaxed); }
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;

    private:
        std::atomic<int>& m_count;
    };

    template <typename T>
    QFuture<T> submit(std::function<T()> work) {
        m_pending.fetch_add(1, std::memory_order_relaxed);
        return m_thread.submit<T>([this, work = std::move(work)] {
            const Pending ending(m_pending);
            return work();
        });
    }

    SqliteConnection& connection();

    Open m_open;
    std::atomic<int> m_pending = 0;

    // Reader thread only.
    LazyConnection m_connection;
    std::shared_ptr<ReadInterrupter> m_interrupter =
        std::make_shared<ReadInterrupter>(m_connection.unopened());

    // Declared last: the thread stops before the connection it uses goes.
    DatabaseThread m_thread;
};

}  // namespace tavix
