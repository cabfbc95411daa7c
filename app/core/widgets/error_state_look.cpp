/*
 * Maps errors to what an error view shows. An ApiError's kind picks a type, the type picks the
 * icon and the fallback text, and the backend's own text, once redacted, takes precedence over
 * that fallback. Exceptions that are not an ApiError, and a null exception pointer, end in the
 * generic look. Default texts are looked up by translation id at call time, so text() follows the
 * language installed then.
 */
#include "core/widgets/error_state_look.h"

#include <QCoreApplication>

#include "base/logging/redaction.h"

namespace tavix {

QString errorStateDefaultText(ErrorStateType type) {
    switch (type) {
        case ErrorStateType::Custom:
            return QString();
        case ErrorStateType::Network:
            return qtTrId("widgets_error_network");
        // Breaks to the return after the switch, which also covers a value outside the
        // enumerators.
        case ErrorStateType::Generic:
            break;
        case ErrorStateType::Server:
            return qtTrId("widgets_error_server");
        case ErrorStateType::Timeout:
            return qtTrId("widgets_error_timeout");
        case ErrorStateType::Maintenance:
            return qtTrId("widgets_error_maintenance");
        case ErrorStateType::RateLimited:
            return qtTrId("widgets_error_rate_limited");
        case ErrorStateType::Auth:
            return qtTrId("widgets_error_auth");
    }
    return qtTrId("widgets_error_generic");
}

QString errorStateIcon(ErrorStateType type) {
    switch (type) {
        case ErrorStateType::Network:
            return QStringLiteral("wifi_off");
        case ErrorStateType::Server:
            return QStringLiteral("cloud_off");
        case ErrorStateType::Timeout:
            return QStringLiteral("hourglass_empty");
        case ErrorStateType::Maintenance:
            return QStringLiteral("build_circle_outlined");
        case ErrorStateType::RateLimited:
            return QStringLiteral("speed");
        case ErrorStateType::Auth:
            return QStringLiteral("lock_outline");
        case ErrorStateType::Custom:
        case ErrorStateType::Generic:
            break;
    }
    return QStringLiteral("error_outline");
}

ErrorStateType errorStateTypeFor(ApiErrorKind kind) {
    switch (kind) {
        case ApiErrorKind::Network:
            return ErrorStateType::Network;
        case ApiErrorKind::Timeout:
            return ErrorStateType::Timeout;
        case ApiErrorKind::Server:
            return ErrorStateType::Server;
        case ApiErrorKind::Maintenance:
            return ErrorStateType::Maintenance;
        case ApiErrorKind::Auth:
            return ErrorStateType::Auth;
        case ApiErrorKind::RateLimited:
            return ErrorStateType::RateLimited;
        // These kinds have no look of their own; fromApiError() takes the retry flag from the
        // error itself, so two Generic looks can differ in it.
        case ApiErrorKind::Client:
        case ApiErrorKind::Unknown:
        case ApiErrorKind::Cancelled:
            break;
    }
    return ErrorStateType::Generic;
}

QString errorStateRetryLabel(std::optional<int> countdownSeconds) {
    // Tests presence, not value: a countdown of 0 still gives the countdown label with 0 in it.
    if (!countdownSeconds)
        return qtTrId("widgets_retry");
    return qtTrId("widgets_retrying_in").arg(*countdownSeconds);
}

QString errorStateLogOutLabel() {
    return qtTrId("widgets_log_out");
}

QString ErrorStateLook::text() const {
    // A message that is set but empty wins over the default and gives an empty line.
    return message ? *message : errorStateDefaultText(type);
}

QVariantMap ErrorStateLook::toVariantMap() const {
    // The type travels as its position in the enum, from Custom as 0 to Auth as 7, so reordering
    // the enumerators changes what views receive.
    return {
        {QStringLiteral("type"), static_cast<int>(type)},
        {QStringLiteral("icon"), icon},
        {QStringLiteral("message"), message ? QVariant(*message) : QVariant()},
        {QStringLiteral("text"), text()},
        {QStringLiteral("retryAllowed"), retryAllowed},
    };
}

ErrorStateLook ErrorStateLook::fromApiError(const ApiError& error) {
    ErrorStateLook look;
    look.type = errorStateTypeFor(error.kind());
    look.icon = errorStateIcon(look.type);
    // An empty backend text says nothing: the type's own text reads better.
    if (error.error() && !error.error()->trimmed().isEmpty())
        look.message = redactSecrets(*error.error());
    look.retryAllowed = error.isRetryable();
    return look;
}

ErrorStateLook ErrorStateLook::fromException(std::exception_ptr error) {
    try {
        // Rethrowing a null exception_ptr is undefined behaviour, so null skips to the generic
        // look.
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        return fromApiError(apiError);
    } catch (...) {
    }
    return generic();
}

ErrorStateLook ErrorStateLook::generic(std::optional<QString> message) {
    // Only the message is filled in; the member defaults give the Generic type, its icon and retry
    // allowed.
    ErrorStateLook look;
    look.message = std::move(message);
    return look;
}

}  // namespace tavix
