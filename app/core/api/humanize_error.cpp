#include "core/api/humanize_error.h"

#include <QDateTime>

#include "base/logging/redaction.h"

namespace tavix {

namespace {
constexpr int kMaxServerTextLength = 199;
}  // namespace

QString genericErrorSentence() {
    //% "Something didn't work. Please try again. If it keeps failing, please report it."
    return qtTrId("error_generic");
}

QString sentenceOf(ApiErrorKind kind) {
    switch (kind) {
        case ApiErrorKind::Network:
            //% "You appear to be offline. Check your connection and try again."
            return qtTrId("error_network");
        case ApiErrorKind::Timeout:
            //% "The request took too long. Please try again."
            return qtTrId("error_timeout");
        case ApiErrorKind::Server:
            //% "Something went wrong on our side. Please try again. If it keeps failing, report it."
            return qtTrId("error_server");
        case ApiErrorKind::Maintenance:
            //% "Tavix is briefly under maintenance. Try again in a few minutes."
            return qtTrId("error_maintenance");
        case ApiErrorKind::Client:
            //% "The server rejected the request. Please check the input and try again."
            return qtTrId("error_client");
        case ApiErrorKind::Auth:
            //% "Your session has expired. Please sign in again."
            return qtTrId("error_auth");
        case ApiErrorKind::RateLimited:
            //% "Too many attempts. Please wait a moment."
            return qtTrId("error_rate_limited");
        case ApiErrorKind::Cancelled:
            return QString();
        case ApiErrorKind::Unknown:
            break;
    }
    return genericErrorSentence();
}

QString humanizeError(const ApiError& error) {
    if (error.kind() == ApiErrorKind::Client && error.error()) {
        const QString text = redactSecrets(*error.error());
        if (!text.isEmpty() && text.size() <= kMaxServerTextLength)
            return text;
    }
    return sentenceOf(error.kind());
}

QString humanizeError(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiError*>(&error))
        return humanizeError(*api);
    if (const auto* failure = dynamic_cast<const RequestError*>(&error)) {
        // The retry-after date plays no part in the sentence.
        return humanizeError(ApiError::fromRequestError(*failure, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)));
    }
    static const QString prefix = QStringLiteral("Exception: ");
    const QString text = QString::fromUtf8(error.what());
    if (text.startsWith(prefix))
        return redactSecrets(text.mid(prefix.size()));
    return genericErrorSentence();
}

QString humanizeError(const std::exception_ptr& error) {
    if (!error)
        return genericErrorSentence();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return humanizeError(failure);
    } catch (...) {
        return genericErrorSentence();
    }
}

}  // namespace tavix
