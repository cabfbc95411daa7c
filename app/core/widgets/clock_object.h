#pragma once

#include <QObject>
#include <memory>

#include "base/time/clock.h"

namespace tavix {

// A clock handed to QML views (cards, countdowns) so that their timers run on
// the container's clock, and on virtual time in tests.
//
// A view finds the clock through the `clockHandle` property rather than the
// C++ type, so that a clock made by another copy of the core (the QML test
// runner links its own) is still accepted.
class ClockObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(quintptr clockHandle READ clockHandle CONSTANT)
public:
    explicit ClockObject(std::shared_ptr<Clock> clock = systemClock(), QObject* parent = nullptr)
        : QObject(parent), m_clock(std::move(clock)) {}

    std::shared_ptr<Clock> clock() const { return m_clock; }
    // The address of the shared clock pointer, valid while this object lives.
    quintptr clockHandle() const { return reinterpret_cast<quintptr>(&m_clock); }

    // The clock a clock object (of any copy of the core) holds, or nothing.
    static std::shared_ptr<Clock> clockOf(const QObject* object);

protected:
    void setClock(std::shared_ptr<Clock> clock) { m_clock = std::move(clock); }

private:
    std::shared_ptr<Clock> m_clock;
};

}  // namespace tavix
