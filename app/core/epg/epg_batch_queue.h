#pragma once

#include <QObject>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "data/local/tables/local_epg_programs_companion.h"

namespace tavix {

// Hands batches of parsed programmes from the parse worker to the coroutine
// that writes them, holding at most `capacity` batches: a parser that runs
// ahead of the database waits instead of piling rows up, so a guide of any
// size costs a bounded amount of memory between parsing and writing.
//
// One producer thread (push, close) and one consumer coroutine on the event
// loop of the thread that built the queue (next, cancel).
class EpgBatchQueue {
public:
    using Batch = std::vector<LocalEpgProgramsCompanion>;

    explicit EpgBatchQueue(qsizetype capacity);
    EpgBatchQueue(const EpgBatchQueue&) = delete;
    EpgBatchQueue& operator=(const EpgBatchQueue&) = delete;

    // Waits while the queue is full. False when the consumer has given up:
    // the batch is dropped and the producer should stop.
    bool push(Batch batch);
    // No batch follows; a waiting consumer gets none.
    void close();

    // The consumer's next batch, or none once the queue is closed and empty
    // (or cancelled). The consumer resumes from the event loop, never inside
    // push() or close().
    class NextAwaiter {
    public:
        explicit NextAwaiter(EpgBatchQueue* queue) : m_queue(queue) {}
        bool await_ready() const;
        bool await_suspend(std::coroutine_handle<> consumer);
        std::optional<Batch> await_resume();

    private:
        EpgBatchQueue* m_queue;
    };
    NextAwaiter next() { return NextAwaiter(this); }

    // The consumer stops taking batches: queued ones are dropped, a waiting
    // and every later push() returns false.
    void cancel();

private:
    bool readyLocked() const { return !m_batches.empty() || m_closed || m_cancelled; }
    void wakeConsumerLocked();

    const qsizetype m_capacity;
    // Resumes the consumer on its own thread.
    QObject m_context;
    std::mutex m_mutex;
    std::condition_variable m_space;
    std::deque<Batch> m_batches;
    std::coroutine_handle<> m_consumer;
    bool m_closed = false;
    bool m_cancelled = false;
};

}  // namespace tavix
