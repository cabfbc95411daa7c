#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <memory>

namespace tavix {

// Thrown by work that stopped because its token was cancelled.
class CancelledError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class CancelSignal : public QObject {
    Q_OBJECT
public:
    bool cancelled = false;
Q_SIGNALS:
    void triggered();
};

// Shared cancellation flag with a signal, passed explicitly to the work it may
// stop. Copies share one state; a default-constructed token is a fresh one.
class CancelToken {
public:
    CancelToken();

    void cancel() const;
    bool isCancelled() const { return m_state->cancelled; }
    void throwIfCancelled() const;

    // Calls `callback` once on cancellation while `context` lives; at once when
    // the token is already cancelled.
    void onCancel(QObject* context, std::function<void()> callback) const;

    // Object that emits triggered() on cancellation, for signal-based waits.
    QObject* signalSource() const { return m_state.get(); }

private:
    std::shared_ptr<CancelSignal> m_state;
};

}  // namespace tavix
