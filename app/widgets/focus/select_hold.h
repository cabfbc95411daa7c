#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include "core/widgets/select_hold_tracker.h"

namespace tavix {

// Select (or Enter) held on a focused item, for QML: a release within
// 550 ms taps, holding 550 ms is a long press (the remote's form of a long
// touch). The timer runs on `clock` (a ClockObject; the system clock when
// null).
class SelectHold : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* clock READ clock WRITE setClock NOTIFY clockChanged)
public:
    explicit SelectHold(QObject* parent = nullptr);

    QObject* clock() const { return m_clockObject; }
    void setClock(QObject* clock);

    // A key event of the item: true when it was Select or Enter, which this
    // takes (a tap or a long press follows), false for every other key.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool pressed, bool autoRepeat);
    // Forgets a hold in progress (the item lost focus or went away).
    Q_INVOKABLE void cancel() { m_tracker.reset(); }

Q_SIGNALS:
    void tapped();
    void longPressed();
    void clockChanged();

private:
    QPointer<QObject> m_clockObject;
    SelectHoldTracker m_tracker;
};

}  // namespace tavix
