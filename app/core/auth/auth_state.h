#pragma once

#include <QString>
#include <optional>

#include "core/auth/auth_status.h"
#include "models/user.h"

namespace tavix {

// The account's sign-in state: an immutable value.
class AuthState {
public:
    AuthState() = default;
    AuthState(AuthStatus status, std::optional<User> user, std::optional<QString> error);

    static AuthState signedOut() { return AuthState(); }

    AuthStatus status() const { return m_status; }
    const std::optional<User>& user() const { return m_user; }
    const std::optional<QString>& error() const { return m_error; }
    bool isAuthenticated() const { return m_status == AuthStatus::Authenticated; }

    // The user is replaced only when one is given; the error always is, so a
    // copy without one clears it.
    AuthState copyWith(AuthStatus status, std::optional<User> user = std::nullopt,
                       std::optional<QString> error = std::nullopt) const;

    bool operator==(const AuthState& other) const;

private:
    AuthStatus m_status = AuthStatus::Unauthenticated;
    std::optional<User> m_user;
    std::optional<QString> m_error;
};

}  // namespace tavix
