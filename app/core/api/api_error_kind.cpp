/*
 * Turns an ApiErrorKind into text, with toString() putting its prefix before the bare name so that
 * both forms come from the same switch.
 */
#include "core/api/api_error_kind.h"

namespace tavix {

QString apiErrorKindName(ApiErrorKind kind) {
    switch (kind) {
        case ApiErrorKind::Network:
            return QStringLiteral("network");
        case ApiErrorKind::Timeout:
            return QStringLiteral("timeout");
        case ApiErrorKind::Server:
            return QStringLiteral("server");
        case ApiErrorKind::Maintenance:
            return QStringLiteral("maintenance");
        case ApiErrorKind::Client:
            return QStringLiteral("client");
        case ApiErrorKind::Auth:
            return QStringLiteral("auth");
        case ApiErrorKind::RateLimited:
            return QStringLiteral("rateLimited");
        case ApiErrorKind::Cancelled:
            return QStringLiteral("cancelled");
        // Leaves the switch to share the final return, which also answers for a number outside the
        // enum, such as one made by a cast.
        case ApiErrorKind::Unknown:
            break;
    }
    return QStringLiteral("unknown");
}

QString toString(ApiErrorKind kind) {
    return QStringLiteral("ApiErrorKind.") + apiErrorKindName(kind);
}

}  // namespace tavix
