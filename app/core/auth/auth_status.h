#pragma once

#include <QString>

namespace tavix {

// Only Authenticated counts as signed in; Loading is a sign-in or registration
// request in flight.
enum class AuthStatus { Authenticated, Unauthenticated, Loading };

// "AuthStatus.authenticated", …
QString authStatusText(AuthStatus status);

}  // namespace tavix
