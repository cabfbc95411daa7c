/*
 * Counts whole seconds down on a repeating timer; start, cancel and tick share m_secondsLeft as
 * the state, with zero meaning idle.
 */
#include "core/widgets/retry_countdown.h"

namespace tavix {

RetryCountdown::RetryCountdown(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock)) {}

void RetryCountdown::start(int seconds) {
    m_timer.cancel();
    if (seconds <= 0) {
        cancel();
        Q_EMIT retryDue();
        return;
    }
    m_secondsLeft = seconds;
    Q_EMIT secondsLeftChanged();
    m_timer = m_clock->every(std::chrono::seconds(1), [this] { tick(); });
}

void RetryCountdown::cancel() {
    m_timer.cancel();
    if (m_secondsLeft == 0)
        return;
    m_secondsLeft = 0;
    Q_EMIT secondsLeftChanged();
}

void RetryCountdown::tick() {
    --m_secondsLeft;
    Q_EMIT secondsLeftChanged();
    if (m_secondsLeft > 0)
        return;
    // Cancelled before the signal so that a slot calling start() keeps its new timer.
    m_timer.cancel();
    Q_EMIT retryDue();
}

}  // namespace tavix
