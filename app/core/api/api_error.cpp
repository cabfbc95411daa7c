/*
 * Turns a failed request into an ApiError. The kind of failure decides first, and the HTTP status
 * only when the kind leaves it open. Error answers add the server's text, and 429 and 503 also a
 * waiting time, for which the caller passes in the current time. The original failure travels
 * along as the cause.
 */
#include "core/api/api_error.h"

#include <QLocale>
#include <algorithm>

#include "base/logging/redaction.h"

namespace tavix {

namespace {

// Gives nothing unless the body is a JSON object whose "error" is a string. Secrets are redacted
// here, before the text is kept, since it later appears in toString() and what().
std::optional<QString> serverText(const std::optional<HttpResponse>& response) {
    if (!response || !response->json.isObject())
        return std::nullopt;
    const auto member = response->json.toObject().value(QLatin1String("error"));
    if (!member.isString())
        return std::nullopt;
    return redactSecrets(member.toString());
}

std::optional<QDateTime> parseHttpDate(const QString& text) {
    // IMF-fixdate, then the two obsolete forms the HTTP standard still accepts.
    static const QStringList formats = {QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"),
                                        QStringLiteral("dddd, dd-MMM-yy HH:mm:ss 'GMT'"),
                                        QStringLiteral("ddd MMM d HH:mm:ss yyyy")};
    // The C locale reads the English day and month names whatever language the user has set.
    const QLocale c = QLocale::c();
    for (const auto& format : formats) {
        // The last form pads a one-digit day with a second space; simplified() collapses it, so
        // "Nov  6" matches "MMM d".
        QDateTime parsed = c.toDateTime(text.simplified(), format);
        if (parsed.isValid()) {
            // A two-digit year read as one before 1970 moves up a century: 1926 becomes 2026,
            // while 1994 stays.
            if (parsed.date().year() < 1970)
                parsed = parsed.addYears(100);
            // Relabels the time without shifting it: 08:00, parsed as local time, becomes 08:00
            // UTC, which is what the header means.
            parsed.setTimeSpec(Qt::UTC);
            return parsed;
        }
    }
    QDateTime iso = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!iso.isValid())
        iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

QString orNull(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("null");
}

}  // namespace

ApiError::ApiError(ApiErrorKind kind, std::optional<int> status, std::optional<QString> error,
                   std::optional<qint64> retryAfter, std::shared_ptr<const RequestError> cause)
    : m_kind(kind),
      m_status(status),
      m_error(std::move(error)),
      m_retryAfter(retryAfter),
      m_cause(std::move(cause)) {
    // what() returns a pointer into this buffer, so the text is built once here, after the other
    // members are set, and lives as long as the error.
    m_what = toString().toUtf8();
}

std::optional<qint64> ApiError::parseRetryAfter(const std::optional<QByteArray>& header,
                                                const QDateTime& now) {
    if (!header)
        return std::nullopt;
    const QString value = QString::fromLatin1(*header).trimmed();
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    if (ok)
        return seconds;
    const auto date = parseHttpDate(value);
    if (!date)
        return std::nullopt;
    // A date 90 seconds ahead gives 90, one in the past 0, and one two hours ahead 3600.
    return std::clamp<qint64>(now.secsTo(*date), 0, 3600);
}

ApiError ApiError::fromRequestError(const RequestError& failure, const QDateTime& now) {
    // A copy on the heap, so the cause outlives `failure` and is shared by copies of the error.
    auto cause = std::make_shared<const RequestError>(failure);
    const auto status = failure.status();
    using Kind = RequestError::Kind;
    switch (failure.kind()) {
        case Kind::ConnectionTimeout:
        case Kind::SendTimeout:
        case Kind::ReceiveTimeout:
            return ApiError(ApiErrorKind::Timeout, status, std::nullopt, std::nullopt, cause);
        case Kind::Cancelled:
            return ApiError(ApiErrorKind::Cancelled, status, std::nullopt, std::nullopt, cause);
        case Kind::ConnectionError:
            return ApiError(ApiErrorKind::Network, status, std::nullopt, std::nullopt, cause);
        // These kinds say too little by themselves, so the status decides below; without one the
        // result is Unknown.
        case Kind::BadCertificate:
        case Kind::BadResponse:
        case Kind::Other:
            break;
    }
    if (!status)
        return ApiError(ApiErrorKind::Unknown, std::nullopt, std::nullopt, std::nullopt, cause);
    const auto text = serverText(failure.response());
    std::optional<QByteArray> retryHeader;
    if (failure.response()) {
        for (const auto& [name, value] : failure.response()->headers) {
            // Header names are compared without regard to case, and the first match wins.
            if (name.compare("retry-after", Qt::CaseInsensitive) == 0) {
                retryHeader = value;
                break;
            }
        }
    }
    const int code = *status;
    if (code == 401 || code == 403)
        return ApiError(ApiErrorKind::Auth, code, text, std::nullopt, cause);
    // 429 and 503 must be tested before the general ranges, or they would end as Client and Server
    // and lose their waiting time.
    if (code == 429)
        return ApiError(ApiErrorKind::RateLimited, code, text, parseRetryAfter(retryHeader, now), cause);
    if (code == 503)
        return ApiError(ApiErrorKind::Maintenance, code, text, parseRetryAfter(retryHeader, now), cause);
    if (code >= 500)
        return ApiError(ApiErrorKind::Server, code, text, std::nullopt, cause);
    // An answer such as 304 that was still reported as a failure is no client error, and its body
    // is not quoted.
    if (code < 400)
        return ApiError(ApiErrorKind::Unknown, code, std::nullopt, std::nullopt, cause);
    return ApiError(ApiErrorKind::Client, code, text, std::nullopt, cause);
}

// Goes by the kind alone. A kind added later counts as not retryable until it is listed here.
bool ApiError::isRetryable() const {
    switch (m_kind) {
        case ApiErrorKind::Network:
        case ApiErrorKind::Timeout:
        case ApiErrorKind::Server:
        case ApiErrorKind::Maintenance:
        case ApiErrorKind::RateLimited:
            return true;
        default:
            return false;
    }
}

QString ApiError::toString() const {
    // All values are filled in by one arg() call, so a "%1" inside the server's text is not taken
    // for a placeholder.
    return QStringLiteral("ApiError(kind: %1, status: %2, msg: %3, retryAfter: %4)")
        .arg(tavix::toString(m_kind), m_status ? QString::number(*m_status) : QStringLiteral("null"),
             orNull(m_error), m_retryAfter ? QString::number(*m_retryAfter) : QStringLiteral("null"));
}

}  // namespace tavix
