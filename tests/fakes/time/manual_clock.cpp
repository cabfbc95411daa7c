/*
 * Keeps timers in a map ordered by due time and then by a running sequence number, and moves time
 * only when advance() is called. advance() takes the first entry, sets the clock to its due time
 * and runs its callback, until the next entry lies beyond the target. The clock and the timer
 * handles share the entries, so a handle can cancel a timer that is still queued.
 */
#include "fakes/time/manual_clock.h"

namespace tavix {

// `dueMs` and `sequence` together are the entry's key in the queue, so they may change only while
// the entry is out of it; otherwise cancel() would look under the wrong key.
struct ManualClock::Entry {
    qint64 dueMs = 0;
    quint64 sequence = 0;
    qint64 intervalMs = 0;
    bool repeating = false;
    bool active = true;
    std::function<void()> callback;
};

class ManualClock::Control final : public TimerControl {
public:
    using Queue = std::map<std::pair<qint64, quint64>, std::shared_ptr<Entry>>;
    Control(std::weak_ptr<Queue> queue, std::shared_ptr<Entry> entry)
        : m_queue(std::move(queue)), m_entry(std::move(entry)) {}
    void cancel() override {
        if (!m_entry->active)
            return;
        m_entry->active = false;
        if (auto queue = m_queue.lock())
            queue->erase({m_entry->dueMs, m_entry->sequence});
    }
    bool isActive() const override { return m_entry->active; }

private:
    // Held weakly so that a handle can outlive the clock: cancel() then only marks the entry
    // inactive.
    std::weak_ptr<Queue> m_queue;
    std::shared_ptr<Entry> m_entry;
};

ManualClock::ManualClock(QDateTime start)
    : m_queue(std::make_shared<std::map<std::pair<qint64, quint64>, std::shared_ptr<Entry>>>()),
      m_nowMs(start.toMSecsSinceEpoch()) {}

ManualClock::~ManualClock() = default;

TimerHandle ManualClock::schedule(Duration delay, bool repeating, std::function<void()> callback) {
    auto entry = std::make_shared<Entry>();
    // A negative delay counts as zero. Even then the callback waits for the next advance() or
    // runDue() and does not run in here.
    entry->intervalMs = std::max<qint64>(delay.count(), 0);
    entry->dueMs = m_nowMs + entry->intervalMs;
    entry->sequence = m_sequence++;
    entry->repeating = repeating;
    entry->callback = std::move(callback);
    m_queue->emplace(std::make_pair(entry->dueMs, entry->sequence), entry);
    return TimerHandle(std::make_unique<Control>(m_queue, entry));
}

void ManualClock::advance(Duration by) {
    const qint64 target = m_nowMs + std::max<qint64>(by.count(), 0);
    while (!m_queue->empty() && m_queue->begin()->first.first <= target) {
        auto entry = m_queue->begin()->second;
        m_queue->erase(m_queue->begin());
        m_nowMs = std::max(m_nowMs, entry->dueMs);
        // A repeating timer is queued again before its callback runs, so the callback can cancel
        // it like any waiting timer. With a 100 ms interval, advance(250) fires it at 100 and 200
        // and leaves it queued for 300.
        if (entry->repeating) {
            // A repeating timer with a zero interval would never let time move on.
            entry->dueMs = m_nowMs + std::max<qint64>(entry->intervalMs, 1);
            entry->sequence = m_sequence++;
            m_queue->emplace(std::make_pair(entry->dueMs, entry->sequence), entry);
        } else {
            entry->active = false;
        }
        // Copy: the callback may cancel or drop its own timer.
        auto callback = entry->callback;
        callback();
    }
    // A callback may itself call advance() and pass this target; taking the larger value keeps
    // time from running back.
    m_nowMs = std::max(m_nowMs, target);
}

void ManualClock::advanceTo(const QDateTime& time) {
    // A moment in the past becomes a zero advance, which still fires timers that are due now.
    advance(Duration(std::max<qint64>(time.toMSecsSinceEpoch() - m_nowMs, 0)));
}

int ManualClock::pendingTimers() const {
    return static_cast<int>(m_queue->size());
}

Clock::Duration ManualClock::nextDueIn() const {
    if (m_queue->empty())
        return Duration(-1);
    return Duration(m_queue->begin()->first.first - m_nowMs);
}

}  // namespace tavix
