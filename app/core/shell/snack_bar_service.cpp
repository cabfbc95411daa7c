/*
 * Shows queued messages one at a time. show() adds to the queue, and showNext() moves the front
 * message into m_current and starts its timer; the timer, the user or the action ends it through
 * dismiss(), which moves on to the next. Each change of the current message raises m_serial before
 * currentChanged is emitted.
 */
#include "snack_bar_service.h"

#include <QPointer>

#include "base/logging/redaction.h"

namespace tavix {

SnackBarService::SnackBarService(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock)) {}

SnackBarService::~SnackBarService() = default;

// Secrets are redacted before queueing, so the getters only ever return redacted text.
void SnackBarService::show(SnackBarMessage message) {
    message.text = redactSecrets(message.text);
    message.actionLabel = redactSecrets(message.actionLabel);
    m_queue.push_back(std::move(message));
    if (!m_current)
        showNext();
}

void SnackBarService::show(const QString& text) {
    SnackBarMessage message;
    message.text = text;
    show(std::move(message));
}

QString SnackBarService::text() const {
    return m_current ? m_current->text : QString();
}

QString SnackBarService::actionLabel() const {
    return m_current ? m_current->actionLabel : QString();
}

void SnackBarService::dismiss() {
    if (!m_current)
        return;
    // Stops the old timer, which could otherwise dismiss the following message early.
    m_timer.cancel();
    m_current.reset();
    showNext();
}

void SnackBarService::triggerAction() {
    if (!m_current)
        return;
    // The action may show a message of its own: hide this one first.
    const std::function<void()> action = m_current->action;
    // Dismissing destroys the current message, which is why the action was copied beforehand.
    dismiss();
    if (action)
        action();
}

// Empties the queue as well, so unlike dismiss() nothing follows; it emits only if a message was
// showing.
void SnackBarService::clear() {
    m_queue.clear();
    m_timer.cancel();
    if (m_current) {
        m_current.reset();
        ++m_serial;
        Q_EMIT currentChanged();
    }
}

void SnackBarService::showNext() {
    if (m_queue.empty()) {
        ++m_serial;
        Q_EMIT currentChanged();
        return;
    }
    m_current = std::make_unique<SnackBarMessage>(std::move(m_queue.front()));
    m_queue.pop_front();
    ++m_serial;
    QPointer<SnackBarService> self(this);
    // The duration counts from the moment of display, not from queueing. The guarded pointer makes
    // a late timer harmless once the service is gone.
    m_timer = m_clock->singleShot(m_current->duration, [self] {
        if (self)
            self->dismiss();
    });
    Q_EMIT currentChanged();
}

}  // namespace tavix
