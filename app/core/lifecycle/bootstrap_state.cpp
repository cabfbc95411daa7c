/*
 * Builds the two states that carry text: the running one with its fixed phase word, the failed one
 * with its message.
 */
#include "core/lifecycle/bootstrap_state.h"

namespace tavix {

BootstrapState BootstrapState::inProgress() {
    BootstrapState state(Kind::InProgress);
    state.m_phase = QStringLiteral("migrating");
    return state;
}

BootstrapState BootstrapState::errored(QString message) {
    BootstrapState state(Kind::Errored);
    state.m_message = std::move(message);
    return state;
}

}  // namespace tavix
