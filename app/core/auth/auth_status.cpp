/*
 * Maps each status to a fixed text through a switch over its values.
 */
#include "core/auth/auth_status.h"

namespace tavix {

QString authStatusText(AuthStatus status) {
    switch (status) {
        case AuthStatus::Authenticated:
            return QStringLiteral("AuthStatus.authenticated");
        case AuthStatus::Unauthenticated:
            return QStringLiteral("AuthStatus.unauthenticated");
        case AuthStatus::Loading:
            return QStringLiteral("AuthStatus.loading");
        case AuthStatus::Checking:
            return QStringLiteral("AuthStatus.checking");
    }
    // Reached only by a value outside the enumerators, for example from a cast; it gives a null
    // text.
    return QString();
}

}  // namespace tavix
