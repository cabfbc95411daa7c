#pragma once

#include <QFuture>
#include <QString>
#include <array>
#include <functional>
#include <future>
#include <memory>

#include "base/async/cancel_token.h"
#include "data/local/sql/database_reader.h"
#include "data/local/sql/database_thread.h"
#include "data/local/sql/lazy_connection.h"
#include "data/local/sql/sqlite_connection.h"

namespace tavix {

// The database file behind connections each on its own thread: the writer,
// through which every write and every statement of a transaction runs one at
// a time, and read-only readers for plain reads, so that a long transaction
// never holds up browsing. With write-ahead logging a reader sees the data
// before or after a transaction, never half of it.
//
// A read goes to the first reader unless it is busy and the second is less
// so: reads asked for at once (the two halves of a search, a page's rows and
// their guide) then run side by side, while one read at a time keeps to one
// connection and its cache.
//
// Nothing is opened at construction. The writer opens the file at its first
// job and runs `prepare` (settings, migrations) before anything else; a
// reader opens only after that has succeeded. When opening fails, that error
// is kept and every later job of that connection fails with it.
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
        return leastBusyReader().read<T>(std::move(work));
    }
    // A read that stops when `cancel` is cancelled: skipped before it starts,
    // its statement interrupted while it runs; it then fails with
    // CancelledError.
    template <typename T>
    QFuture<T> read(std::function<T(SqliteConnection&)> work, CancelToken cancel) {
        return leastBusyReader().read<T>(std::move(work), std::move(cancel));
    }

    // Closes the connections; later jobs fail. Never reopens.
    QFuture<void> closeWriter();
    QFuture<void> closeReader();

private:
    static constexpr size_t kReaders = 2;

    SqliteConnection& writer();
    void openReader(SqliteConnection& reader);
    DatabaseReader& leastBusyReader();

    QString m_path;
    Prepare m_prepareWriter;
    Prepare m_prepareReader;

    // Writer thread only.
    LazyConnection m_writer;
    std::promise<void> m_writerOpened;
    std::shared_future<void> m_writerOpenedFuture;

    // Declared after the writer: its thread stops before the connection it
    // uses goes.
    DatabaseThread m_writerThread;
    // Declared last: a reader opening waits for the writer's thread.
    std::array<std::unique_ptr<DatabaseReader>, kReaders> m_readers;
};

}  // namespace tavix
