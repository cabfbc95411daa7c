/*
 * Implements timers on QTimer and a coroutine sleep on top of them. A scheduled timer lives in a
 * control block owned by the returned TimerHandle, so whoever wants the callback has to keep the
 * handle.
 */
#include "base/time/clock.h"

#include <QTimer>

namespace tavix {

TimerHandle& TimerHandle::operator=(TimerHandle&& other) noexcept {
    if (this != &other) {
        // The timer held so far is stopped before its control is replaced. Without the self-check,
        // assigning a handle to itself would cancel its own timer.
        cancel();
        m_control = std::move(other.m_control);
    }
    return *this;
}

TimerHandle::~TimerHandle() {
    cancel();
}

void TimerHandle::cancel() {
    if (m_control) {
        m_control->cancel();
        m_control.reset();
    }
}

namespace {

class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, Clock::Duration delay) : m_clock(clock), m_delay(delay) {}
    bool await_ready() const noexcept { return false; }
    // The handle has to be stored: dropped here, it would cancel the timer and the coroutine would
    // never resume.
    void await_suspend(std::coroutine_handle<> awaiting) {
        *m_timer = m_clock.singleShot(m_delay, [awaiting] { awaiting.resume(); });
    }
    void await_resume() noexcept {}

private:
    Clock& m_clock;
    Clock::Duration m_delay;
    // Shared so that copies of the awaiter (which g++ 12 makes) hold one timer.
    std::shared_ptr<TimerHandle> m_timer = std::make_shared<TimerHandle>();
};

class QTimerControl final : public TimerControl {
public:
    QTimerControl(Clock::Duration delay, bool repeating, std::function<void()> callback)
        : m_timer(new QTimer) {
        m_timer->setSingleShot(!repeating);
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setInterval(delay);
        // The timer is its own context object, so the connection ends with it.
        QObject::connect(m_timer, &QTimer::timeout, m_timer,
                         [callback = std::move(callback)] { callback(); });
        m_timer->start();
    }
    // The callback may drop its own handle while the timer emits: delete later.
    ~QTimerControl() override { cancel(); }
    void cancel() override {
        if (!m_timer)
            return;
        m_timer->stop();
        m_timer->deleteLater();
        // Null marks the control as cancelled, so a second cancel, such as the destructor's, does
        // nothing.
        m_timer = nullptr;
    }
    // A single-shot timer that has fired also reports false, though its handle is still held.
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    QTimer* m_timer;
};

}  // namespace

QCoro::Task<void> Clock::sleep(Duration delay) {
    // A named awaiter: g++ 12 may destroy temporaries of a co_await expression twice.
    SleepAwaiter awaiter(*this, delay);
    co_await awaiter;
}

TimerHandle SystemClock::schedule(Duration delay, bool repeating, std::function<void()> callback) {
    return TimerHandle(std::make_unique<QTimerControl>(delay, repeating, std::move(callback)));
}

std::shared_ptr<Clock> systemClock() {
    static const auto clock = std::make_shared<SystemClock>();
    return clock;
}

}  // namespace tavix
