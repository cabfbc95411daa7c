#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

#include "core/api/http_request.h"
#include "core/api/http_response.h"

namespace tavix {

// A failed request of an HttpClient: what went wrong, the request, and the
// response when one came. The message never holds the request address's
// credentials or query: it is built from the address without them and passed
// through redactSecrets.
class RequestError : public std::exception {
public:
    enum class Kind {
        ConnectionTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse,
        Cancelled,
        ConnectionError,
        Other,
    };

    // Which of the request's own limits ended it, if one did.
    enum class Limit { None, BodySize, Deadline };

    RequestError(Kind kind, HttpRequest request, std::optional<HttpResponse> response,
                 const QString& message);

    Limit limit() const { return m_limit; }
    RequestError& setLimit(Limit limit) {
        m_limit = limit;
        return *this;
    }

    Kind kind() const { return m_kind; }
    const HttpRequest& request() const { return m_request; }
    const std::optional<HttpResponse>& response() const { return m_response; }
    std::optional<int> status() const;
    QString message() const { return m_message; }
    bool isTimeout() const;

    // "connectionTimeout", "badResponse", …
    static QString kindName(Kind kind);
    // "RequestError [kind]: message"
    QString toString() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    HttpRequest m_request;
    std::optional<HttpResponse> m_response;
    QString m_message;
    QByteArray m_what;
    Limit m_limit = Limit::None;
};

// True for work stopped by its cancel token: a cancel checkpoint's
// CancelledError or the HTTP client's cancelled request. False for null.
bool isCancelledRequest(const std::exception_ptr& error);

}  // namespace tavix
