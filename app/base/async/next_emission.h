#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <optional>
#include <tuple>
#include <type_traits>

namespace tavix {

// Awaits the next emission of a signal, resuming the coroutine from the event
// loop with the signal's arguments, or with nothing once `timeout` passes.
//
// Unlike QCoro's signal awaiter, a wait is resumed at most once and never after
// it ended: QCoro queues one resumption per emission, so a signal emitted twice
// in one turn of the loop (or an emission and the timeout) resumes a coroutine
// whose wait is already gone. Here every path runs through a guard object that
// dies with the wait or with the sender, which drops whatever is still queued;
// a sender destroyed mid-wait therefore never resumes it, as with QCoro (the
// awaiting code usually belongs to the sender).
template <typename Sender, typename Signal, typename... Args>
class NextEmission {
public:
    using Result = std::optional<std::tuple<Args...>>;

    NextEmission(Sender* sender, Signal signal, std::chrono::milliseconds timeout)
        : m_sender(sender), m_signal(signal), m_timeout(timeout) {}

    // Moved only before it is awaited (the coroutine machinery may), while
    // nothing refers to it yet.
    NextEmission(NextEmission&&) noexcept = default;
    NextEmission& operator=(NextEmission&&) = delete;

    ~NextEmission() { delete m_guard.data(); }

    bool await_ready() const noexcept { return m_sender.isNull(); }

    void await_suspend(std::coroutine_handle<> waiter) {
        m_waiter = waiter;
        m_guard = new QObject(m_sender.data());
        QObject::connect(
            m_sender.data(), m_signal, m_guard.data(),
            [this](const Args&... args) { finish(Result(std::in_place, args...)); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        if (m_timeout.count() >= 0)
            QTimer::singleShot(m_timeout, m_guard.data(), [this] { finish(std::nullopt); });
    }

    Result await_resume() { return std::move(m_result); }

private:
    void finish(Result result) {
        if (m_done)
            return;
        m_done = true;
        m_result = std::move(result);
        // Last: the resumed coroutine may end the wait, and with it this object.
        m_waiter.resume();
    }

    QPointer<Sender> m_sender;
    Signal m_signal;
    std::chrono::milliseconds m_timeout;
    QPointer<QObject> m_guard;
    std::coroutine_handle<> m_waiter;
    Result m_result;
    bool m_done = false;
};

template <typename Sender, typename Owner, typename... Params>
requires std::is_base_of_v<Owner, Sender>
auto nextEmission(Sender* sender, void (Owner::*signal)(Params...),
                  std::chrono::milliseconds timeout = std::chrono::milliseconds{-1}) {
    return NextEmission<Sender, void (Owner::*)(Params...), std::remove_cvref_t<Params>...>(sender, signal,
                                                                                            timeout);
}

}  // namespace tavix
