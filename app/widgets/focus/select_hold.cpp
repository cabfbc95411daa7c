/*
 * Narrows an item's key events down to Return and Select and feeds the real presses and releases
 * to a tracker, whose two callbacks become the signals.
 */
#include "select_hold.h"

#include "core/widgets/clock_object.h"

namespace tavix {

SelectHold::SelectHold(QObject* parent)
    : QObject(parent),
      m_tracker(
          systemClock(), [this] { Q_EMIT tapped(); }, [this] { Q_EMIT longPressed(); }) {}

void SelectHold::setClock(QObject* clock) {
    if (m_clockObject == clock)
        return;
    m_clockObject = clock;
    const std::shared_ptr<Clock> held = ClockObject::clockOf(clock);
    // A hold in progress is dropped before the switch, as its timing began on the previous clock.
    m_tracker.reset();
    // An object that yields no clock falls back to the system clock.
    m_tracker.setClock(held ? held : systemClock());
    Q_EMIT clockChanged();
}

bool SelectHold::handleKey(int key, int modifiers, bool pressed, bool autoRepeat) {
    if ((modifiers & Qt::KeypadModifier) || (key != Qt::Key_Return && key != Qt::Key_Select))
        return false;
    // The release half of an auto-repeat is no real key-up: the key is still
    // held.
    if (autoRepeat)
        return true;
    if (pressed)
        m_tracker.press(key);
    else
        m_tracker.release(key);
    return true;
}

}  // namespace tavix
