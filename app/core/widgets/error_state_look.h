#pragma once

#include <QString>
#include <QVariantMap>
#include <exception>
#include <optional>

#include "core/api/api_error.h"

namespace tavix {

// The kinds of error view, in declaration order; each has a default text and
// an icon.
enum class ErrorStateType { Custom, Network, Generic, Server, Timeout, Maintenance, RateLimited, Auth };

// What an error view shows: its type, icon, the text given by the caller or
// the backend (nothing: the type's default text shows) and whether a retry
// may be offered at all.
struct ErrorStateLook {
    ErrorStateType type = ErrorStateType::Generic;
    QString icon = QStringLiteral("error_outline");
    std::optional<QString> message;
    bool retryAllowed = true;

    // The line under the icon: the message, else the type's default text.
    QString text() const;
    // {type (int), icon, message (text or null), text, retryAllowed}: the form
    // QML views take.
    QVariantMap toVariantMap() const;

    bool operator==(const ErrorStateLook&) const = default;

    // Type by the error's kind (client, unknown and cancelled are generic),
    // icon by the type, the backend's own text as message, and retry only for
    // retryable kinds. The backend text passes the secret redaction.
    static ErrorStateLook fromApiError(const ApiError& error);
    // An ApiError as above; anything else generic, with retry allowed.
    static ErrorStateLook fromException(std::exception_ptr error);
    static ErrorStateLook generic(std::optional<QString> message = std::nullopt);
};

// Default text of a type in the current language (custom: the empty text).
QString errorStateDefaultText(ErrorStateType type);
// Icon name of a type ("wifi_off", …); custom has the generic icon.
QString errorStateIcon(ErrorStateType type);
ErrorStateType errorStateTypeFor(ApiErrorKind kind);
// "Retry", or "Retrying in N s…" when a countdown runs.
QString errorStateRetryLabel(std::optional<int> countdownSeconds);
QString errorStateLogOutLabel();

}  // namespace tavix
