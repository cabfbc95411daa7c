#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>

#include "base/async/cancel_token.h"

namespace tavix {

class SqliteConnection;

// Lets a read that nobody waits for any more stop early: a job run through
// here is skipped when its token is cancelled before it starts, and when the
// token is cancelled while it runs, the statement it is stepping is
// interrupted. Either way the job ends in CancelledError. A cancellation
// reaches only its own job, never the one the reader runs next.
class ReadInterrupter : public std::enable_shared_from_this<ReadInterrupter> {
public:
    // `reader` is open whenever a job runs (the reader thread opens it first).
    explicit ReadInterrupter(SqliteConnection& reader) : m_reader(reader) {}

    // On the reader thread.
    template <typename T>
    T run(const CancelToken& cancel, const std::function<T()>& work) {
        const Running running(*this, cancel);
        try {
            return work();
        } catch (...) {
            if (cancel.isCancelled())
                throw CancelledError();
            throw;
        }
    }

private:
    // Marks a job running for its lifetime and hears its token.
    class Running {
    public:
        Running(ReadInterrupter& owner, const CancelToken& cancel);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        ReadInterrupter& m_owner;
        QMetaObject::Connection m_connection;
    };

    void interrupt(quint64 job);

    SqliteConnection& m_reader;
    std::mutex m_mutex;
    quint64 m_lastJob = 0;
    quint64 m_running = 0;  // 0: no job
};

}  // namespace tavix
