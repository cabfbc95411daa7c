#pragma once

#include <QObject>
#include <memory>

#include "base/time/clock.h"

namespace tavix {

// The seconds left until an automatic retry that a screen scheduled itself:
// start(N) counts down once a second on the given clock and asks for the retry
// when it reaches zero. The error view shows secondsLeft on its disabled
// button while it runs.
class RetryCountdown : public QObject {
    Q_OBJECT
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
    Q_PROPERTY(bool running READ running NOTIFY secondsLeftChanged)
public:
    explicit RetryCountdown(std::shared_ptr<Clock> clock, QObject* parent = nullptr);

    int secondsLeft() const { return m_secondsLeft; }
    bool running() const { return m_secondsLeft > 0; }

    // Restarts the count; zero or less retries at once.
    Q_INVOKABLE void start(int seconds);
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void secondsLeftChanged();
    void retryDue();

private:
    void tick();

    std::shared_ptr<Clock> m_clock;
    TimerHandle m_timer;
    int m_secondsLeft = 0;
};

}  // namespace tavix
