#pragma once

#include <QDateTime>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace tavix {

// Control block of one scheduled timer; each clock has its own kind.
class TimerControl {
public:
    virtual ~TimerControl() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// A scheduled timer. Move-only; dropping the handle cancels the timer, so a
// timer never outlives the object that keeps its handle.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::unique_ptr<TimerControl> control) : m_control(std::move(control)) {}
    TimerHandle(TimerHandle&&) noexcept = default;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    ~TimerHandle();

    void cancel();
    bool isActive() const { return m_control && m_control->isActive(); }

private:
    std::unique_ptr<TimerControl> m_control;
};

// Every read of "now" and every delay goes through a Clock, so rules such as
// "45 s without progress" run in tests on virtual time (ManualClock) instead of
// waiting. Callbacks run on the thread that owns the clock's event loop.
class Clock {
public:
    using Duration = std::chrono::milliseconds;

    virtual ~Clock() = default;

    // Current local time.
    virtual QDateTime now() const = 0;
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    qint64 nowSeconds() const { return now().toSecsSinceEpoch(); }

    [[nodiscard]] TimerHandle singleShot(Duration delay, std::function<void()> callback) {
        return schedule(delay, false, std::move(callback));
    }
    [[nodiscard]] TimerHandle every(Duration interval, std::function<void()> callback) {
        return schedule(interval, true, std::move(callback));
    }

    // Resumes the awaiting coroutine after `delay`.
    QCoro::Task<void> sleep(Duration delay);

protected:
    virtual TimerHandle schedule(Duration delay, bool repeating, std::function<void()> callback) = 0;
};

// Wall-clock time and QTimer.
class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }

protected:
    TimerHandle schedule(Duration delay, bool repeating, std::function<void()> callback) override;
};

// The clock of the running program.
std::shared_ptr<Clock> systemClock();

}  // namespace tavix
