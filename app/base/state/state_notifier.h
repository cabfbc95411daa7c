#pragma once

#include <QObject>
#include <concepts>

namespace tavix {

// Base of notifier objects: state machines with a value-type state.
class NotifierBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
Q_SIGNALS:
    void changed();
};

// A notifier whose state is one value; setState() tells listeners when the
// value really changed.
template <typename S>
class StateNotifier : public NotifierBase {
public:
    using State = S;

    explicit StateNotifier(S initial, QObject* parent = nullptr)
        : NotifierBase(parent), m_state(std::move(initial)) {}

    const S& state() const { return m_state; }

protected:
    void setState(S state) {
        if constexpr (std::equality_comparable<S>) {
            if (state == m_state)
                return;
        }
        m_state = std::move(state);
        Q_EMIT changed();
    }

private:
    S m_state;
};

}  // namespace tavix
