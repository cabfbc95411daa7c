/*
 * Turns a sync failure into one user-facing sentence or two, in French or English. Request errors
 * are first mapped to a failure with a kind, an English message, an optional HTTP status and an
 * optional technical detail; the kind then picks the wording, and the status and detail are woven
 * in. Any other exception is matched by its text against a few known phrases and otherwise gets a
 * general answer. The mapped English messages double as lookup keys for the French ones, so both
 * sets of wording must change together. No state is kept between calls.
 */
#include "core/sync/sync_error_format.h"

#include <QJsonObject>
#include <QRegularExpression>

#include "base/logging/redaction.h"
#include "core/api/request_error.h"

namespace tavix {

namespace {

// A prefix test, so "fr", "FR" and "fr-CA" all count as French; everything else, an empty string
// included, gets English.
bool isFrench(const QString& language) {
    return language.toLower().startsWith(QLatin1String("fr"));
}

// Case-sensitive: callers pass lowercased text, so needles must be lower case too.
bool containsAny(const QString& text, std::initializer_list<const char*> needles) {
    for (const char* needle : needles) {
        if (text.contains(QLatin1String(needle))) {
            return true;
        }
    }
    return false;
}

// Looks for an English key anywhere in the message and swaps the whole message for its French row.
// A key may therefore be just the opening of a longer text: the closed-connection message goes on
// with advice after "receiving data", and the French row carries that advice as well.
QString translateMessageFr(const QString& message) {
    struct Row {
        const char* english;
        const char* french;
    };
    // Keys must be lower case, since they are compared with a lowercased message, and must occur
    // in the wording produced further down. The first matching row wins.
    static const Row rows[] = {
        {"request timed out", "La requête a expiré."},
        {"the request was cancelled", "La requête a été annulée."},
        {"tls/ssl certificate validation failed", "Le certificat TLS/SSL est invalide."},
        {"tls handshake failed: the server does not speak https",
         "L’établissement TLS a échoué : le serveur ne parle pas HTTPS sur ce port. Essayez d’utiliser "
         "http:// au "
         "lieu de https:// dans l’URL."},
        {"the remote service refused the connection", "Le service distant a refusé la connexion."},
        {"the connection was closed while receiving data",
         "La connexion a été interrompue pendant le téléchargement. Vérifiez votre connexion réseau et "
         "réessayez."},
        {"the host name could not be resolved", "Le nom d’hôte n’a pas pu être résolu."},
        {"a network connection could not be established", "Impossible d’établir une connexion réseau."},
        {"a connection error occurred", "Une erreur de connexion est survenue."},
        {"the server returned an unexpected http status", "Le serveur a renvoyé un code HTTP inattendu."},
        {"provider returned an unexpected http status", "La source a renvoyé un code HTTP inattendu."},
    };
    const QString lower = message.toLower();
    for (const Row& row : rows) {
        if (lower.contains(QLatin1String(row.english))) {
            return QString::fromUtf8(row.french);
        }
    }
    // A message without a row stays as it came, so a French text can then contain an English
    // sentence.
    return message;
}

// Assembles the text as kind-specific sentence, status, message and, last, the technical detail.
// The detail is never translated. For example, a provider failure with status 503 and no detail
// reads "The remote source rejected or interrupted the sync (HTTP 503). Check the URL, ...".
QString formatFailure(const SyncFailure& f, bool fr) {
    const QString s =
        f.status() ? QStringLiteral(" (HTTP ") + QString::number(*f.status()) + QLatin1Char(')') : QString();
    QString t;
    if (f.detail() && !f.detail()->isEmpty()) {
        const QString stripped = stripExceptionPrefix(*f.detail());
        // Tested again after stripping: a detail of just "Exception: " becomes empty and would
        // leave the label with nothing behind it.
        if (!stripped.isEmpty()) {
            t = (fr ? QStringLiteral(" Détail technique: ") : QStringLiteral(" Technical details: ")) +
                stripped;
        }
    }
    const QString m = f.message();
    const QString mm = fr ? translateMessageFr(m) : m;
    QString text;
    if (f.kind() == QLatin1String("provider")) {
        text = fr ? QStringLiteral("La source distante a rejeté ou interrompu la synchronisation") + s +
                        QStringLiteral(
                            ". Vérifiez l’URL, les identifiants et l’accessibilité du fournisseur, puis "
                            "réessayez.")
                  : QStringLiteral("The remote source rejected or interrupted the sync") + s +
                        QStringLiteral(
                            ". Check the URL, credentials, and provider availability, then try again.");
        // With a status, the number in the sentence stands in for the message. Without one, as
        // after a timeout, the message is the only hint at the cause, so it is appended.
        if (!f.status()) {
            text += QLatin1Char(' ') + mm;
        }
    } else if (f.kind() == QLatin1String("server")) {
        text = fr ? QStringLiteral("Le serveur Tavix a rencontré une erreur pendant la synchronisation") + s +
                        QStringLiteral(
                            ". Réessayez dans quelques instants. Si le problème persiste, consultez les "
                            "logs du serveur.")
                  : QStringLiteral("The Tavix server failed while processing the sync") + s +
                        QStringLiteral(
                            ". Please try again in a moment. If it keeps happening, inspect the server "
                            "logs.");
        if (!m.isEmpty()) {
            text += (fr ? QStringLiteral(" Détail: ") : QStringLiteral(" Details: ")) + mm;
        }
    } else if (f.kind() == QLatin1String("network")) {
        text = fr ? QStringLiteral("La connexion réseau vers la source a échoué") + s +
                        QStringLiteral(
                            ". Vérifiez que la source est en ligne, que l’hôte/port sont corrects et "
                            "qu’aucun pare-feu ne bloque l’accès.")
                  : QStringLiteral("The network connection to the source failed") + s +
                        QStringLiteral(
                            ". Check that the source is online, the host/port are correct, and no "
                            "firewall is blocking access.");
        if (!m.isEmpty()) {
            text += (fr ? QStringLiteral(" Détail: ") : QStringLiteral(" Details: ")) + mm;
        }
    } else {
        // A kind not named above has no sentence of its own, so the message itself leads.
        text = mm + s;
    }
    // Redaction runs on the joined text because message and detail can both carry words from a
    // server reply or a client error.
    return redactSecrets(text + t);
}

// The given text only selects an answer and is never shown. Order matters: a text with both "no
// progress for" and "cancelled" is reported as a timeout, not as a cancellation. Empty text
// matches nothing and ends at the general answer.
QString formatOther(const QString& textForm, bool fr) {
    // The prefix patterns are case-sensitive, so stripping has to come before lowercasing.
    const QString lower = stripExceptionPrefix(textForm).toLower();
    if (containsAny(lower, {"no progress for", "boot sync time cap"})) {
        return fr ? QStringLiteral(
                        "La synchronisation a pris trop de temps. Vérifiez votre connexion et réessayez.")
                  : QStringLiteral("The sync took too long. Check your connection and try again.");
    }
    if (lower.contains(QLatin1String("cancelled"))) {
        return fr ? QStringLiteral("Annulé.") : QStringLiteral("Cancelled.");
    }
    if (containsAny(lower, {"connection abort", "connection reset", "connection closed",
                            "socket has been closed", "network is unreachable"})) {
        return fr ? QStringLiteral(
                        "La source est injoignable. Vérifiez votre connexion ou réessayez plus tard.")
                  : QStringLiteral("The source is unreachable. Check your connection or try again later.");
    }
    return fr ? QStringLiteral(
                    "Une erreur est survenue pendant la synchronisation. Veuillez réessayer. Si le "
                    "problème persiste, il peut venir de la source distante.")
              : QStringLiteral(
                    "Something went wrong during the sync. Please try again. If it keeps happening, the "
                    "remote source may be the cause.");
}

// Prefers the server's own explanation over the client's message. Values that are empty or not
// strings are passed over: {"error": "", "message": "Bad token"} yields "Bad token". Returns none
// only if the client's message is empty too.
std::optional<QString> extractRequestErrorDetails(const RequestError& error) {
    if (error.response() && error.response()->json.isObject()) {
        const QJsonObject body = error.response()->json.toObject();
        for (const char* key : {"error", "message"}) {
            const QJsonValue v = body.value(QLatin1String(key));
            if (v.isString() && !v.toString().isEmpty()) {
                return v.toString();
            }
        }
    }
    if (!error.message().isEmpty()) {
        return error.message();
    }
    return std::nullopt;
}

// The TLS library's words for a plain-HTTP answer on a TLS port: OpenSSL's
// reason code, and the spaced form Qt's error strings carry.
bool mentionsWrongVersion(const QString& lower) {
    return lower.contains(QLatin1String("wrong_version_number")) ||
           lower.contains(QLatin1String("wrong version number"));
}

}  // namespace

// Both patterns are anchored at the start and run in this order, so "Exception: RequestError [x]:
// failed" becomes "failed". With the prefixes the other way round, "Exception:" would remain.
QString stripExceptionPrefix(const QString& text) {
    static const QRegularExpression exceptionPrefix(QStringLiteral("^Exception:\\s*"));
    static const QRegularExpression requestErrorPrefix(QStringLiteral("^RequestError\\s*\\[[^\\]]*\\]:\\s*"));
    QString out = text;
    out.remove(exceptionPrefix);
    out.remove(requestErrorPrefix);
    return out.trimmed();
}

// This message has its own French row, distinct from the one for the server's unexpected status.
SyncFailure providerHttpFailure(int status, const std::optional<QString>& detail) {
    return SyncFailure(QStringLiteral("provider"),
                       QStringLiteral("Provider returned an unexpected HTTP status."), status, detail);
}

// Classifies by error kind first and by the detail's text only where the kind says too little.
// Status and detail are kept in every result, so the formatter can still show them.
SyncFailure mapRequestError(const RequestError& error) {
    const std::optional<int> status =
        error.response() ? std::optional<int>(error.response()->status) : std::nullopt;
    const std::optional<QString> detail = extractRequestErrorDetails(error);
    // A status means that an answer arrived, so the fault is put on the server's side; without one
    // it counts as a network failure.
    const QString networkOrServer = status ? QStringLiteral("server") : QStringLiteral("network");
    const QString network = QStringLiteral("network");
    auto make = [&](const QString& kind, const char* message) {
        return SyncFailure(kind, QString::fromUtf8(message), status, detail);
    };
    switch (error.kind()) {
        case RequestError::Kind::ConnectionTimeout:
        case RequestError::Kind::SendTimeout:
        case RequestError::Kind::ReceiveTimeout:
            return make(networkOrServer, "The request timed out.");
        case RequestError::Kind::BadCertificate:
            return make(networkOrServer, "TLS/SSL certificate validation failed.");
        case RequestError::Kind::BadResponse:
            return make(QStringLiteral("server"), "The server returned an unexpected HTTP status.");
        case RequestError::Kind::Cancelled:
            return make(network, "The request was cancelled.");
        // These two kinds cover many causes, so they leave the switch and are told apart by the
        // text below.
        case RequestError::Kind::ConnectionError:
        case RequestError::Kind::Other:
            break;
    }
    // This may be text from a JSON reply rather than the client's message, as the reply takes
    // precedence. A missing detail becomes empty and matches none of the phrases.
    const QString d = detail.value_or(QString()).toLower();
    if (mentionsWrongVersion(d)) {
        return make(
            network,
            "TLS handshake failed: the server does not speak HTTPS on this port. Try using http:// instead "
            "of https:// in the URL.");
    }
    if (d.contains(QLatin1String("connection refused"))) {
        return make(network, "The remote service refused the connection.");
    }
    if (containsAny(d, {"connection closed", "connection reset", "remote host closed"})) {
        return make(
            network,
            "The connection was closed while receiving data. Check your network connection and try again.");
    }
    // The last test accepts a host name between the two parts, as in "Host example.org not found".
    if (containsAny(
            d, {"no address associated with hostname", "failed host lookup", "name or service not known"}) ||
        (d.contains(QLatin1String("host ")) && d.contains(QLatin1String(" not found")))) {
        return make(network, "The host name could not be resolved.");
    }
    // Placed after the text checks so that a more precise cause wins over this general one.
    if (error.kind() == RequestError::Kind::ConnectionError) {
        // The client's connection errors are socket-level failures.
        return make(network, "A network connection could not be established.");
    }
    return make(networkOrServer, "A connection error occurred.");
}

// Keeps message, status and detail but replaces the kind, so the user is pointed to the source's
// URL and credentials instead of the Tavix server or the network.
SyncFailure mapProviderRequestError(const RequestError& error) {
    const SyncFailure mapped = mapRequestError(error);
    return SyncFailure(QStringLiteral("provider"), mapped.message(), mapped.status(), mapped.detail());
}

// Accepts any exception: a request error is judged by its message(), everything else by what().
bool isTlsWrongVersionError(const std::exception& error) {
    QString text;
    if (const auto* request = dynamic_cast<const RequestError*>(&error)) {
        text = QStringLiteral(" ") + request->message();
    } else {
        text = QString::fromUtf8(error.what());
    }
    return mentionsWrongVersion(text.toLower());
}

QString formatSyncErrorMessage(const std::exception& error, const QString& language) {
    const bool fr = isFrench(language);
    if (const auto* failure = dynamic_cast<const SyncFailure*>(&error)) {
        return formatFailure(*failure, fr);
    }
    // A raw request error is worded as a server or network failure, never as a provider one.
    // Errors from a provider request need mapProviderRequestError before they get here to be
    // blamed on the source.
    if (const auto* request = dynamic_cast<const RequestError*>(&error)) {
        return formatFailure(mapRequestError(*request), fr);
    }
    return formatOther(QString::fromUtf8(error.what()), fr);
}

// Rethrowing recovers the concrete type, which the overload above needs for its casts. A null
// pointer throws nothing and an exception not derived from std::exception is swallowed; both end
// at the general answer, so the caller gets a text in either case.
QString formatSyncErrorMessage(const std::exception_ptr& error, const QString& language) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const std::exception& e) {
        return formatSyncErrorMessage(e, language);
    } catch (...) {
    }
    return formatOther(QString(), isFrench(language));
}

}  // namespace tavix
