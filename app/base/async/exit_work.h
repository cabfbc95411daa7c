#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"

namespace tavix {

// Work that has to reach the outside world before the process ends, such as
// a player's last position save and the release of its stream, which start
// when the window closes. Once the event loop has ended, drain() keeps
// turning events over until that work is done, but never longer than a
// bound: a backend that does not answer must not keep a closed app alive.
//
// UI thread only.
class ExitWork : public QObject {
    Q_OBJECT
public:
    static constexpr Clock::Duration kDefaultBound{2000};

    static ExitWork& instance();

    // Starts `task` now; it is pending until it ends. What it throws is
    // logged with `what` and counts as its end.
    void run(QCoro::Task<void> task, const QString& what);
    int pending() const { return m_pending; }

    // Turns events over until nothing is pending or `bound` has passed on
    // `clock`; true when everything ended in time.
    bool drain(Clock& clock, Clock::Duration bound = kDefaultBound);

Q_SIGNALS:
    void idle();

private:
    QCoro::Task<void> track(QCoro::Task<void> task, QString what);

    int m_pending = 0;
};

}  // namespace tavix
