#pragma once

#include <QDateTime>
#include <map>
#include <memory>

#include "base/time/clock.h"

namespace tavix {

// Virtual time for tests. Time stands still until advance(); due timers then
// fire in order of their due time (ties in the order they were scheduled), each
// seeing now() equal to its due time. Callbacks run synchronously inside
// advance(), so a coroutine sleeping on this clock resumes there.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime::fromString(QStringLiteral("2026-01-05T12:00:00Z"),
                                                                 Qt::ISODate));
    ~ManualClock() override;

    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(m_nowMs); }

    void advance(Duration by);
    void advanceTo(const QDateTime& time);
    // Fires the timers that are due now (a zero-length advance).
    void runDue() { advance(Duration::zero()); }
    // Number of scheduled timers that have not fired or been cancelled.
    int pendingTimers() const;
    // Time until the next timer is due, or -1 ms when none is scheduled.
    Duration nextDueIn() const;

protected:
    TimerHandle schedule(Duration delay, bool repeating, std::function<void()> callback) override;

private:
    struct Entry;
    class Control;

    std::shared_ptr<std::map<std::pair<qint64, quint64>, std::shared_ptr<Entry>>> m_queue;
    qint64 m_nowMs;
    quint64 m_sequence = 0;
};

}  // namespace tavix
