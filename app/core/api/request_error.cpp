/*
 * Holds a failure's kind, request and response, and answers the questions callers ask of it. The
 * message is redacted on the way in, so toString() and what() show only the redacted form.
 */
#include "core/api/request_error.h"

#include "base/async/cancel_token.h"
#include "base/logging/redaction.h"

namespace tavix {

RequestError::RequestError(Kind kind, HttpRequest request, std::optional<HttpResponse> response,
                           const QString& message)
    : m_kind(kind),
      m_request(std::move(request)),
      m_response(std::move(response)),
      m_message(redactSecrets(message)) {
    // Runs after the members are set, since toString() reads the kind and the message. The bytes
    // are kept because what() returns a pointer into them.
    m_what = toString().toUtf8();
}

std::optional<int> RequestError::status() const {
    // A status of 0 is the default of a response that never got one, so it counts as none.
    if (m_response && m_response->status > 0)
        return m_response->status;
    return std::nullopt;
}

bool RequestError::isTimeout() const {
    return m_kind == Kind::ConnectionTimeout || m_kind == Kind::SendTimeout || m_kind == Kind::ReceiveTimeout;
}

QString RequestError::kindName(Kind kind) {
    switch (kind) {
        case Kind::ConnectionTimeout:
            return QStringLiteral("connectionTimeout");
        case Kind::SendTimeout:
            return QStringLiteral("sendTimeout");
        case Kind::ReceiveTimeout:
            return QStringLiteral("receiveTimeout");
        case Kind::BadCertificate:
            return QStringLiteral("badCertificate");
        case Kind::BadResponse:
            return QStringLiteral("badResponse");
        case Kind::Cancelled:
            return QStringLiteral("cancel");
        case Kind::ConnectionError:
            return QStringLiteral("connectionError");
        case Kind::Other:
            // Other leaves the switch and shares the "unknown" text with values outside the enum.
            break;
    }
    return QStringLiteral("unknown");
}

QString RequestError::toString() const {
    return QStringLiteral("RequestError [%1]: %2").arg(kindName(m_kind), m_message);
}

bool isCancelledRequest(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        // An exception_ptr shows its type only when rethrown, so the handlers sort the cases; a
        // RequestError of another kind, such as a time-out, gives false.
        std::rethrow_exception(error);
    } catch (const CancelledError&) {
        return true;
    } catch (const RequestError& failure) {
        return failure.kind() == RequestError::Kind::Cancelled;
    } catch (...) {
        return false;
    }
}

}  // namespace tavix
