#pragma once

#include <QFuture>
#include <QString>
#include <exception>
#include <functional>
#include <future>
#include <memory>

#include "base/async/cancel_token.h"
#include "data/local/sql/database_thread.h"
#include "data/local/sql/read_interrupter.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

// The database file behind two connections, each on its own thread: the
// writer, through which every write and every statement of a transaction
// runs one at a time, and a read-only reader for plain reads, so that a long
// transaction never holds up browsing. With write-ahead logging the reader
// sees the data before or after a transaction, never half of it.
//
// Nothing is opened at construction. The writer opens the file at its first
// job and runs `prepare` (settings, migrations) before anything else; the
// reader opens only after that has succeeded. When opening fails, that error
// is kept and every later job of either connection fails with it.
class DatabaseConnection {
public:
    using Prepare = std::function<void(SqliteConnection&)>;

    DatabaseConnection(QString path, Prepare prepareWriter, Prepare prepareReader);
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    const QString& path() const { return m_path; }

    template <typename T>
    QFuture<T> write(std::function<T(SqliteConnection&)> work, quint64 owner = 0,
                     DatabaseThread::Claim claim = DatabaseThread::Claim::None) {
        return m_writerThread.submit<T>([this, work = std::move(work)] { return work(writer()); }, owner,
                                        claim);
    }
    template <typename T>
    QFuture<T> read(std::function<T(SqliteConnection&)> work) {
        return m_readerThread.submit<T>([this, work = std::move(work)] { return work(reader()); });
    }
    // A read that stops when `cancel` is cancelled: skipped before it starts,
    // its statement interrupted while it runs; it then fails with
    // CancelledError.
    template <typename T>
    QFuture<T> read(std::function<T(SqliteConnection&)> work, CancelToken cancel) {
        return m_readerThread.submit<T>([this, work = std::move(work), cancel = std::move(cancel)] {
            SqliteConnection& connection = reader();
            return m_readerInterrupter->run<T>(cancel, [&] { return work(connection); });
        });
    }

    // Closes both connections; later jobs fail. Never reopens.
    QFuture<void> closeWriter();
    QFuture<void> closeReader();

private:
    SqliteConnection& writer();
    SqliteConnection& reader();
    [[noreturn]] static void throwClosed();

    QString m_path;
    Prepare m_prepareWriter;
    Prepare m_prepareReader;

    // Writer thread only.
    SqliteConnection m_writer;
    bool m_writerTried = false;
    bool m_writerClosed = false;
    std::exception_ptr m_writerFailure;
    std::promise<void> m_writerOpened;
    std::shared_future<void> m_writerOpenedFuture;

    // Reader thread only.
    SqliteConnection m_reader;
    bool m_readerTried = false;
    bool m_readerClosed = false;
    std::exception_ptr m_readerFailure;
    std::shared_ptr<ReadInterrupter> m_readerInterrupter = std::make_shared<ReadInterrupter>(m_reader);

    // Declared last: the threads stop before the connections they use go.
    DatabaseThread m_writerThread;
    DatabaseThread m_readerThread;
};

}  // namespace tavix
