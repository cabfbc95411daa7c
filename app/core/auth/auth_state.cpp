/*
 * Builds changed copies of the sign-in state and compares two states by value.
 */
#include "core/auth/auth_state.h"

namespace tavix {

AuthState::AuthState(AuthStatus status, std::optional<User> user, std::optional<QString> error)
    : m_status(status), m_user(std::move(user)), m_error(std::move(error)) {}

AuthState AuthState::copyWith(AuthStatus status, std::optional<User> user,
                              std::optional<QString> error) const {
    // A missing user means "keep the old one", so this call cannot remove a user; signedOut() does
    // that.
    return AuthState(status, user ? std::move(user) : m_user, std::move(error));
}

bool AuthState::operator==(const AuthState& other) const {
    // Users count as equal when id and e-mail match; other differences do not make the states
    // differ.
    const auto sameUser = [](const std::optional<User>& a, const std::optional<User>& b) {
        if (a.has_value() != b.has_value())
            return false;
        return !a || (a->id() == b->id() && a->email() == b->email());
    };
    return m_status == other.m_status && sameUser(m_user, other.m_user) && m_error == other.m_error;
}

}  // namespace tavix
