/*
 * Cancellation here is one-way: nothing in these methods clears the flag, so a late onCancel()
 * runs its callback inside the call.
 */
#include "base/async/cancel_token.h"

namespace tavix {

CancelToken::CancelToken() : m_state(std::make_shared<CancelSignal>()) {}

void CancelToken::cancel() const {
    if (m_state->cancelled)
        return;
    // Set before the signal, so callbacks see it and a nested cancel() returns.
    m_state->cancelled = true;
    Q_EMIT m_state->triggered();
}

void CancelToken::throwIfCancelled() const {
    if (m_state->cancelled)
        throw CancelledError();
}

void CancelToken::onCancel(QObject* context, std::function<void()> callback) const {
    if (m_state->cancelled) {
        callback();
        return;
    }
    QObject::connect(m_state.get(), &CancelSignal::triggered, context, std::move(callback),
                     Qt::SingleShotConnection);
}

}  // namespace tavix
