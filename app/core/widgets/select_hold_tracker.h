#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "base/time/clock.h"

namespace tavix {

// Press-and-hold of the remote's Select (or Enter) key on a card: a release
// before 550 ms is a tap; holding 550 ms is a long press, and the release
// after it does nothing. A second key pressed during a hold is ignored.
class SelectHoldTracker {
public:
    static constexpr Clock::Duration kLongPress{550};

    SelectHoldTracker(std::shared_ptr<Clock> clock, std::function<void()> onTap,
                      std::function<void()> onLongPress);

    void setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

    // A real key-down (not a repeat) of `key`.
    void press(int key);
    // A real key-up (not the release half of a repeat) of `key`.
    void release(int key);
    // Forgets the hold without a tap (the card went away).
    void reset();

    bool holding() const { return m_heldKey.has_value(); }

private:
    std::shared_ptr<Clock> m_clock;
    std::function<void()> m_onTap;
    std::function<void()> m_onLongPress;
    std::optional<int> m_heldKey;
    bool m_longPressed = false;
    TimerHandle m_timer;
};

}  // namespace tavix
