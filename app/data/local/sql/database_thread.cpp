/*
 * Runs posted jobs on one thread, setting aside those of other owners while one owner holds it.
 * The lock guards the queue and the stop flag; the owner and the held-back jobs need none, as only
 * run touches them.
 */
#include "data/local/sql/database_thread.h"

namespace tavix {

DatabaseThread::DatabaseThread() : m_thread([this] { run(); }) {}

DatabaseThread::~DatabaseThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DatabaseThread::post(Work work, quint64 owner, Claim claim) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back({std::move(work), owner, claim});
    }
    m_wake.notify_one();
}

void DatabaseThread::run() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
            // Stopping takes effect only once both queues are empty.
            if (m_queue.empty()) {
                if (m_heldBack.empty())
                    return;
                // Stopping with an owner that never ended: run what waited.
                m_owner = 0;
                m_queue.swap(m_heldBack);
                continue;
            }
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // With owner 7 in possession, a job of owner 0 waits here while later jobs of 7 run.
        if (m_owner != 0 && job.owner != m_owner) {
            m_heldBack.push_back(std::move(job));
            continue;
        }
        if (job.claim == Claim::Begin)
            m_owner = job.owner;
        job.work();
        if (job.claim == Claim::End && job.owner == m_owner) {
            m_owner = 0;
            // What waited arrived before anything still queued.
            std::lock_guard lock(m_mutex);
            // Moving from back to front keeps the order: held a, b and queued c become a, b, c.
            while (!m_heldBack.empty()) {
                m_queue.push_front(std::move(m_heldBack.back()));
                m_heldBack.pop_back();
            }
        }
    }
}

}  // namespace tavix
