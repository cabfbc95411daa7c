/*
 * Turns key-down and key-up calls into one tap or one long press. press starts a timer for the
 * held key, and release or reset cancels it; m_longPressed tells release that the timer has
 * already fired.
 */
#include "core/widgets/select_hold_tracker.h"

namespace tavix {

SelectHoldTracker::SelectHoldTracker(std::shared_ptr<Clock> clock, std::function<void()> onTap,
                                     std::function<void()> onLongPress)
    : m_clock(std::move(clock)), m_onTap(std::move(onTap)), m_onLongPress(std::move(onLongPress)) {}

void SelectHoldTracker::press(int key) {
    if (m_heldKey)
        return;
    m_heldKey = key;
    m_longPressed = false;
    m_timer = m_clock->singleShot(kLongPress, [this] {
        if (!m_heldKey)
            return;
        m_longPressed = true;
        m_onLongPress();
    });
}

void SelectHoldTracker::release(int key) {
    if (!m_heldKey || *m_heldKey != key)
        return;
    m_timer.cancel();
    m_heldKey.reset();
    // Copied so that the state is clear before onTap runs, which may then press again.
    const bool longPressed = m_longPressed;
    m_longPressed = false;
    if (!longPressed)
        m_onTap();
}

void SelectHoldTracker::reset() {
    m_timer.cancel();
    m_heldKey.reset();
    m_longPressed = false;
}

}  // namespace tavix
