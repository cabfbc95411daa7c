#pragma once

#include <coroutine>

namespace tavix {

// A single event one coroutine can wait for. fire() resumes the waiter on the
// next turn of the event loop, never inside fire(): the firing code (often a
// signal handler of an object the waiter is about to release) finishes first.
class OneShotEvent {
public:
    OneShotEvent() = default;
    OneShotEvent(const OneShotEvent&) = delete;
    OneShotEvent& operator=(const OneShotEvent&) = delete;

    void fire();
    bool isFired() const { return m_fired; }

    struct Awaiter {
        OneShotEvent& event;
        bool await_ready() const noexcept { return event.m_fired; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { event.m_waiter = waiter; }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return Awaiter{*this}; }

private:
    bool m_fired = false;
    std::coroutine_handle<> m_waiter;
};

}  // namespace tavix
