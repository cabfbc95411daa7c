/*
 * Lets QML hand plain ints and strings to the core error-view functions. Each value coming in is
 * first turned into an enum, an optional or an error kind, and one that fits nothing falls back to
 * a default.
 */
#include "error_states.h"

namespace tavix {

namespace {
// Takes Custom as the lowest enumerator and Auth as the highest; a number outside them shows as
// Generic.
ErrorStateType typeOf(int type) {
    if (type < static_cast<int>(ErrorStateType::Custom) || type > static_cast<int>(ErrorStateType::Auth))
        return ErrorStateType::Generic;
    return static_cast<ErrorStateType>(type);
}
}  // namespace

QString ErrorStates::defaultText(int type) const {
    return errorStateDefaultText(typeOf(type));
}

QString ErrorStates::icon(int type) const {
    return errorStateIcon(typeOf(type));
}

QString ErrorStates::retryLabel(int countdownSeconds) const {
    return errorStateRetryLabel(countdownSeconds >= 0 ? std::optional<int>(countdownSeconds) : std::nullopt);
}

QString ErrorStates::logOutLabel() const {
    return errorStateLogOutLabel();
}

QVariantMap ErrorStates::describe(const QString& kindName, const QString& backendText) const {
    static const ApiErrorKind kinds[] = {
        ApiErrorKind::Network,     ApiErrorKind::Timeout, ApiErrorKind::Server,
        ApiErrorKind::Maintenance, ApiErrorKind::Client,  ApiErrorKind::Auth,
        ApiErrorKind::RateLimited, ApiErrorKind::Unknown, ApiErrorKind::Cancelled};
    // Stays Unknown when no listed kind has this name, so a new kind must also be added to the
    // array above.
    ApiErrorKind kind = ApiErrorKind::Unknown;
    for (ApiErrorKind candidate : kinds) {
        if (apiErrorKindName(candidate) == kindName)
            kind = candidate;
    }
    const std::optional<QString> text =
        backendText.isEmpty() ? std::nullopt : std::optional<QString>(backendText);
    return ErrorStateLook::fromApiError(ApiError(kind, std::nullopt, text)).toVariantMap();
}

}  // namespace tavix
