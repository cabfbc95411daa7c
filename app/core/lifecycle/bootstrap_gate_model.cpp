/*
 * Translates the notifier's state into words and flags for a view, and passes the view's retry and
 * continue requests back. Nothing is cached: each getter reads the notifier when called, and the
 * notifier's change signal is forwarded so that bound properties are read again. With no notifier,
 * or once it is destroyed, the getters answer as if idle and the actions do nothing.
 */
#include "core/lifecycle/bootstrap_gate_model.h"

#include "base/async/spawn.h"
#include "core/lifecycle/bootstrap_state_notifier.h"

namespace tavix {

BootstrapGateModel::BootstrapGateModel(BootstrapStateNotifier* notifier, QObject* parent)
    : QObject(parent), m_notifier(notifier) {
    if (notifier)
        connect(notifier, &NotifierBase::changed, this, &BootstrapGateModel::changed);
}

QString BootstrapGateModel::state() const {
    if (!m_notifier)
        return QStringLiteral("idle");
    switch (m_notifier->state().kind()) {
        case BootstrapState::Kind::Idle:
            return QStringLiteral("idle");
        case BootstrapState::Kind::InProgress:
            return QStringLiteral("inProgress");
        case BootstrapState::Kind::Done:
            return QStringLiteral("done");
        case BootstrapState::Kind::Errored:
            return QStringLiteral("errored");
    }
    return QStringLiteral("idle");
}

bool BootstrapGateModel::showsContent() const {
    if (!m_notifier)
        return true;
    const auto kind = m_notifier->state().kind();
    return kind == BootstrapState::Kind::Idle || kind == BootstrapState::Kind::Done;
}

QString BootstrapGateModel::message() const {
    if (!m_notifier || m_notifier->state().kind() != BootstrapState::Kind::Errored)
        return QString();
    return m_notifier->state().message();
}

QString BootstrapGateModel::phase() const {
    if (!m_notifier || m_notifier->state().kind() != BootstrapState::Kind::InProgress)
        return QString();
    return m_notifier->state().phase();
}

void BootstrapGateModel::retry() {
    // Does not wait for the run; its outcome reaches the view through the notifier's state.
    spawn(retryAndWait(), QStringLiteral("bootstrap retry"));
}

void BootstrapGateModel::continueAnyway() {
    if (m_notifier)
        m_notifier->reset();
}

QCoro::Task<void> BootstrapGateModel::retryAndWait() {
    // The notifier belongs to the run's container, not to this view: hold it
    // by a guarded pointer across the wait.
    QPointer<BootstrapStateNotifier> notifier = m_notifier;
    if (!notifier)
        co_return;
    // The reset clears an earlier error before the new run. While a run is in progress both calls
    // return without effect, so a second press starts nothing.
    notifier->reset();
    auto running = notifier->run();
    co_await running;
}

}  // namespace tavix
