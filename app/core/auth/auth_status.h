#pragma once

#include <QString>

namespace tavix {

// Only Authenticated counts as signed in; Loading is a sign-in or registration
// request in flight; Checking is the start of a run while the secure store has
// not yet said whether tokens are stored.
enum class AuthStatus { Authenticated, Unauthenticated, Loading, Checking };

// "AuthStatus.authenticated", …
QString authStatusText(AuthStatus status);

}  // namespace tavix
