/*
 * Pins down the sentences shown for a failed sync and the steps that lead to them. A request error
 * is mapped to a SyncFailure with a kind, message, status and detail, and the formatter turns
 * that, or a plain exception, into French or English text. Provider calls have a mapping of their
 * own, which prefers the provider's own explanation. The expected texts are literals, so rewording
 * a tested sentence means changing it here too.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <stdexcept>

#include "core/api/request_error.h"
#include "core/sync/sync_error_format.h"

namespace tavix {
namespace {

// Builds an error as the client would report it. Without a status there is no response at all, as
// when the connection fails before a reply arrives.
RequestError requestError(RequestError::Kind kind, std::optional<int> status, const QString& message,
                          QJsonObject body = {}) {
    std::optional<HttpResponse> response;
    if (status) {
        HttpResponse r;
        r.status = *status;
        // An empty body counts as a reply that is not JSON, so cases that pass only a status carry
        // no provider explanation.
        r.isJson = !body.isEmpty();
        r.json = body;
        response = r;
    }
    return RequestError(kind, HttpRequest::make("GET", QStringLiteral("http://panel/player_api.php")),
                        response, message);
}

TEST(SyncErrorFormat, LanguageChoice) {
    const std::runtime_error cancelled("Cancelled");
    // French is chosen by the language part, whatever its case or region; other languages and an
    // empty tag fall back to English.
    for (const char* lang : {"fr", "FR", "fr_CA"}) {
        EXPECT_EQ(formatSyncErrorMessage(cancelled, QString::fromUtf8(lang)), QStringLiteral("Annulé."))
            << lang;
    }
    for (const char* lang : {"en", "es", "tr", ""}) {
        EXPECT_EQ(formatSyncErrorMessage(cancelled, QString::fromUtf8(lang)), QStringLiteral("Cancelled."))
            << lang;
    }
}

TEST(SyncErrorFormat, PlainErrors) {
    struct Case {
        const char* text;
        const char* english;
    };
    // Known phrases are found inside longer text, so the "Exception: " prefix and the source name
    // do not matter. Unknown text such as "weird" gives the general sentence and is not shown
    // itself.
    const Case cases[] = {
        {"Exception: No progress for 45s on source x",
         "The sync took too long. Check your connection and try again."},
        {"boot sync time cap reached", "The sync took too long. Check your connection and try again."},
        {"Connection reset by peer", "The source is unreachable. Check your connection or try again later."},
        {"weird",
         "Something went wrong during the sync. Please try again. If it keeps happening, the remote source "
         "may be the cause."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatSyncErrorMessage(std::runtime_error(c.text), QStringLiteral("en")),
                  QString::fromUtf8(c.english))
            << c.text;
    }
    // A null exception pointer is accepted and gives the general sentence; its first ten
    // characters are enough to recognise it.
    EXPECT_EQ(formatSyncErrorMessage(std::exception_ptr(), QStringLiteral("fr")).left(10),
              QStringLiteral("Une erreur"));
}

TEST(SyncErrorFormat, FailuresByKind) {
    // The status goes in brackets into the sentence, and the failure's message follows as
    // technical details.
    const SyncFailure withStatus = providerHttpFailure(404, QStringLiteral("Provider returned HTTP 404"));
    EXPECT_EQ(
        formatSyncErrorMessage(withStatus, QStringLiteral("en")),
        QStringLiteral("The remote source rejected or interrupted the sync (HTTP 404). Check the URL, "
                       "credentials, and provider availability, then try again. Technical details: Provider "
                       "returned HTTP 404"));

    // Without a status, the message follows the advice directly, with no "Technical details"
    // label. It has no translation, so the French text carries it in English.
    const SyncFailure auth =
        SyncFailure::provider(QStringLiteral("Authentication failed. Check your username and password."));
    EXPECT_TRUE(formatSyncErrorMessage(auth, QStringLiteral("en"))
                    .endsWith(QStringLiteral("then try again. Authentication failed. Check your username and "
                                             "password.")));
    EXPECT_TRUE(formatSyncErrorMessage(auth, QStringLiteral("fr"))
                    .endsWith(QStringLiteral("puis réessayez. Authentication failed. Check your username and "
                                             "password.")));

    // An unknown kind adds no introduction. The message is recognised despite its lower-case start
    // and is translated, and the status is appended. The detail is only an exception prefix with
    // nothing after it, so no detail section appears.
    const SyncFailure odd(QStringLiteral("other"), QStringLiteral("the request timed out."), 500,
                          QStringLiteral("Exception:   "));
    EXPECT_EQ(formatSyncErrorMessage(odd, QStringLiteral("fr")),
              QStringLiteral("La requête a expiré. (HTTP 500)"));
}

TEST(SyncErrorFormat, RequestErrorMapping) {
    const auto timeout =
        requestError(RequestError::Kind::ReceiveTimeout, std::nullopt, QStringLiteral("no data"));
    // Mapping replaces the raw text "no data" with a readable message and, having no status, files
    // the error under "network".
    const SyncFailure mapped = mapRequestError(timeout);
    EXPECT_EQ(mapped.kind(), QStringLiteral("network"));
    EXPECT_EQ(mapped.message(), QStringLiteral("The request timed out."));
    // The formatter also takes the unmapped request error. The result then shows both texts: the
    // mapped message as details and the raw one as technical details.
    const QString sentence = formatSyncErrorMessage(timeout, QStringLiteral("en"));
    EXPECT_TRUE(sentence.startsWith(QStringLiteral("The network connection to the source failed. ")));
    EXPECT_TRUE(
        sentence.endsWith(QStringLiteral(" Details: The request timed out. Technical details: no data")));

    struct Case {
        RequestError::Kind kind;
        std::optional<int> status;
        const char* message;
        const char* mappedKind;
        const char* mappedMessage;
    };
    // A status makes the kind "server", even for a timeout: ConnectionTimeout with 504 is "server"
    // but keeps the timeout message. Without one it is "network". The raw text then refines
    // connection errors into refused, unknown host or TLS mismatch. "Socket operation timed out"
    // is not read as a timeout, because there the error kind decides.
    const Case cases[] = {
        {RequestError::Kind::BadResponse, 503, "HTTP 503", "server",
         "The server returned an unexpected HTTP status."},
        {RequestError::Kind::ConnectionTimeout, 504, "slow", "server", "The request timed out."},
        {RequestError::Kind::Cancelled, std::nullopt, "", "network", "The request was cancelled."},
        {RequestError::Kind::ConnectionError, std::nullopt, "Connection refused", "network",
         "The remote service refused the connection."},
        {RequestError::Kind::ConnectionError, std::nullopt, "Host panel.invalid not found", "network",
         "The host name could not be resolved."},
        {RequestError::Kind::Other, std::nullopt, "error:0A00010B:SSL routines::wrong version number",
         "network",
         "TLS handshake failed: the server does not speak HTTPS on this port. Try using http:// instead of "
         "https:// "
         "in the URL."},
        {RequestError::Kind::ConnectionError, std::nullopt, "Socket operation timed out", "network",
         "A network connection could not be established."},
        {RequestError::Kind::Other, std::nullopt, "odd", "network", "A connection error occurred."},
    };
    for (const Case& c : cases) {
        const SyncFailure f = mapRequestError(requestError(c.kind, c.status, QString::fromUtf8(c.message)));
        EXPECT_EQ(f.kind(), QString::fromUtf8(c.mappedKind)) << c.message;
        EXPECT_EQ(f.message(), QString::fromUtf8(c.mappedMessage)) << c.message;
        // Both sides are optional, so an error without a status must stay without one and not turn
        // into 0.
        EXPECT_EQ(f.status(), c.status) << c.message;
    }

    const auto bad = requestError(RequestError::Kind::BadResponse, 503, QStringLiteral("HTTP 503"),
                                  QJsonObject{{"error", "rate limited"}});
    // The same 503 that mapRequestError files under "server" becomes "provider" here, and the
    // "error" field of the JSON body becomes the detail.
    const SyncFailure provider = mapProviderRequestError(bad);
    EXPECT_EQ(provider.kind(), QStringLiteral("provider"));
    EXPECT_EQ(provider.status(), 503);
    EXPECT_EQ(provider.detail(), QStringLiteral("rate limited"));
    const QString fr = formatSyncErrorMessage(provider, QStringLiteral("fr"));
    // The provider's own explanation takes the place of the general remark about an unexpected
    // HTTP status.
    EXPECT_FALSE(fr.contains(QStringLiteral("code HTTP inattendu")));
    EXPECT_TRUE(fr.endsWith(QStringLiteral("Détail technique: rate limited")));
}

TEST(SyncErrorFormat, TlsWrongVersion) {
    // The marker is found in any letter case, in the message of a request error as well as in the
    // text of a plain exception.
    EXPECT_TRUE(isTlsWrongVersionError(
        requestError(RequestError::Kind::Other, std::nullopt, QStringLiteral("SSL: WRONG_VERSION_NUMBER"))));
    EXPECT_TRUE(isTlsWrongVersionError(std::runtime_error("handshake: wrong_version_number")));
    // An ordinary refused connection must not count as a TLS mismatch, even though it too arrives
    // as a request error without a status.
    EXPECT_FALSE(isTlsWrongVersionError(requestError(RequestError::Kind::ConnectionError, std::nullopt,
                                                     QStringLiteral("Connection refused"))));
}

}  // namespace
}  // namespace tavix
