#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include "core/api/api_error_kind.h"
#include "core/api/request_error.h"

namespace tavix {

// The one error type of backend calls, made from the client's RequestError.
class ApiError : public std::exception {
public:
    ApiError(ApiErrorKind kind, std::optional<int> status = std::nullopt,
             std::optional<QString> error = std::nullopt, std::optional<qint64> retryAfter = std::nullopt,
             std::shared_ptr<const RequestError> cause = nullptr);

    // `now` dates a "retry-after" given as a date.
    static ApiError fromRequestError(const RequestError& failure, const QDateTime& now);
    // Seconds from a "retry-after" value: a whole number as it is, a date
    // (HTTP date or ISO-8601) as the seconds until then within 0–3600.
    static std::optional<qint64> parseRetryAfter(const std::optional<QByteArray>& header,
                                                 const QDateTime& now);

    ApiErrorKind kind() const { return m_kind; }
    std::optional<int> status() const { return m_status; }
    // The server's own text (the "error" member of a JSON object body).
    std::optional<QString> error() const { return m_error; }
    std::optional<qint64> retryAfter() const { return m_retryAfter; }
    const RequestError* cause() const { return m_cause.get(); }
    bool isRetryable() const;

    // "ApiError(kind: ApiErrorKind.x, status: 503, msg: null, retryAfter: 120)"
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    ApiErrorKind m_kind;
    std::optional<int> m_status;
    std::optional<QString> m_error;
    std::optional<qint64> m_retryAfter;
    std::shared_ptr<const RequestError> m_cause;
    QByteArray m_what;
};

}  // namespace tavix
