#pragma once

#include <QFuture>
#include <QPromise>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace tavix {

// One background thread that runs jobs one at a time in arrival order.
//
// A job may belong to an owner (a transaction). The job that begins an owner's
// exclusive use makes every later job of another owner wait, in order, until
// that owner's ending job has run; so a transaction holds the connection and
// statements from outside it queue behind it.
class DatabaseThread {
public:
    enum class Claim { None, Begin, End };
    using Work = std::function<void()>;

    DatabaseThread();
    // Runs every job still queued (also those held back for an owner that
    // never ended), then stops.
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread&) = delete;
    DatabaseThread& operator=(const DatabaseThread&) = delete;

    void post(Work work, quint64 owner = 0, Claim claim = Claim::None);
    bool isCurrentThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // Runs `work` on the thread; its result or exception arrives through the
    // future.
    template <typename T>
    QFuture<T> submit(std::function<T()> work, quint64 owner = 0, Claim claim = Claim::None) {
        auto promise = std::make_shared<QPromise<T>>();
        promise->start();
        QFuture<T> future = promise->future();
        post(
            [promise, work = std::move(work)] {
                try {
                    if constexpr (std::is_void_v<T>)
                        work();
                    else
                        promise->addResult(work());
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            owner, claim);
        return future;
    }

private:
    struct Job {
        Work work;
        quint64 owner = 0;
        Claim claim = Claim::None;
    };

    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    bool m_stopping = false;
    // Used on the thread only.
    quint64 m_owner = 0;
    std::deque<Job> m_heldBack;
    std::thread m_thread;
};

}  // namespace tavix
