/*
 * Turns the backend's JSON reply about a source into SyncCredentials. fromJson reads the keys
 * through textOf, which tells an absent value from a wrongly typed one, and malformed builds the
 * one kind of error that both functions throw.
 */
#include "core/sync/sync_credentials.h"

#include <QJsonObject>

#include "models/sync_failure.h"

namespace tavix {

namespace {

SyncFailure malformed(const QString& what) {
    return SyncFailure(QStringLiteral("server"),
                       QStringLiteral("Unexpected credentials reply from the server."), std::nullopt, what);
}

std::optional<QString> textOf(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // The detail names the key but not its value, which may be a secret.
    if (!value.isString())
        throw malformed(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    return value.toString();
}

}  // namespace

SyncCredentials SyncCredentials::fromJson(const QJsonValue& reply) {
    if (!reply.isObject())
        throw malformed(QStringLiteral("the reply is not a JSON object"));
    const QJsonObject object = reply.toObject();
    SyncCredentials creds;
    creds.xtreamHost = textOf(object, "xtream_host").value_or(QString());
    creds.xtreamUsername = textOf(object, "xtream_username").value_or(QString());
    creds.xtreamPassword = textOf(object, "xtream_password").value_or(QString());
    creds.sourceType = textOf(object, "source_type").value_or(QStringLiteral("xtream"));
    creds.url = textOf(object, "url").value_or(QString());
    // Stays optional, unlike the other keys: an absent mode is what lets SyncEnrichment probe for
    // one.
    creds.catchupUrlMode = textOf(object, "catchup_url_mode");
    return creds;
}

}  // namespace tavix
