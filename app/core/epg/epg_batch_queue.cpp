/*
 * A bounded queue between a blocking producer thread and a coroutine. One mutex guards the
 * batches, both flags and the handle of the suspended consumer; the producer sleeps on a condition
 * variable, the consumer is resumed through its event loop.
 */
#include "core/epg/epg_batch_queue.h"

#include <utility>

namespace tavix {

// With a capacity of 0 a push could never find room and would wait until cancel().
EpgBatchQueue::EpgBatchQueue(qsizetype capacity) : m_capacity(qMax<qsizetype>(1, capacity)) {}

bool EpgBatchQueue::push(Batch batch) {
    std::unique_lock lock(m_mutex);
    m_space.wait(lock, [this] { return m_cancelled || qsizetype(m_batches.size()) < m_capacity; });
    if (m_cancelled)
        return false;
    m_batches.push_back(std::move(batch));
    wakeConsumerLocked();
    return true;
}

void EpgBatchQueue::close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    wakeConsumerLocked();
}

void EpgBatchQueue::cancel() {
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    m_batches.clear();
    m_space.notify_all();
}

void EpgBatchQueue::wakeConsumerLocked() {
    if (!m_consumer)
        return;
    // Clearing the handle ensures one resume per suspension. The resume is posted because the
    // caller holds the mutex, which await_resume() locks again.
    const std::coroutine_handle<> consumer = std::exchange(m_consumer, {});
    QMetaObject::invokeMethod(
        &m_context, [consumer] { consumer.resume(); }, Qt::QueuedConnection);
}

bool EpgBatchQueue::NextAwaiter::await_ready() const {
    std::lock_guard lock(m_queue->m_mutex);
    return m_queue->readyLocked();
}

bool EpgBatchQueue::NextAwaiter::await_suspend(std::coroutine_handle<> consumer) {
    std::lock_guard lock(m_queue->m_mutex);
    // A batch may have arrived since await_ready.
    if (m_queue->readyLocked())
        return false;
    m_queue->m_consumer = consumer;
    return true;
}

std::optional<EpgBatchQueue::Batch> EpgBatchQueue::NextAwaiter::await_resume() {
    std::lock_guard lock(m_queue->m_mutex);
    // Batches left at close() are still delivered: with two queued, two more calls return them and
    // the third gives none.
    if (m_queue->m_cancelled || m_queue->m_batches.empty())
        return std::nullopt;
    Batch batch = std::move(m_queue->m_batches.front());
    m_queue->m_batches.pop_front();
    m_queue->m_space.notify_one();
    return batch;
}

}  // namespace tavix
