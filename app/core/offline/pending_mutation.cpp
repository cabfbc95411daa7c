/*
 * Converts a queued write to JSON and back. Reading is strict: a missing or wrongly typed field
 * gives no entry at all instead of a partly filled one, and the caller decides what to do then.
 */
#include "core/offline/pending_mutation.h"

namespace tavix {

QJsonObject PendingMutation::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("method"), method);
    json.insert(QStringLiteral("path"), path);
    if (body)
        json.insert(QStringLiteral("body"), *body);
    json.insert(QStringLiteral("createdAt"),
                createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    if (dedupeKey)
        json.insert(QStringLiteral("dedupeKey"), *dedupeKey);
    return json;
}

std::optional<PendingMutation> PendingMutation::fromJson(const QJsonObject& json) {
    const auto text = [&json](const char* key) -> std::optional<QString> {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    };
    // Only the type is tested here, so an empty text counts as present.
    const auto id = text("id");
    const auto method = text("method");
    const auto path = text("path");
    const auto created = text("createdAt");
    if (!id || !method || !path || !created)
        return std::nullopt;
    PendingMutation entry;
    entry.id = *id;
    entry.method = *method;
    entry.path = *path;
    // A text without a zone is read as local time, which matches how toJson() writes it,
    // milliseconds included.
    entry.createdAt = QDateTime::fromString(*created, Qt::ISODateWithMs);
    if (!entry.createdAt.isValid())
        return std::nullopt;
    // Undefined means the key is absent, which is allowed. A JSON null is neither undefined nor an
    // object, so it rejects the entry.
    const QJsonValue body = json.value(QLatin1String("body"));
    if (body.isObject())
        entry.body = body.toObject();
    else if (!body.isUndefined())
        return std::nullopt;
    const QJsonValue key = json.value(QLatin1String("dedupeKey"));
    if (key.isString())
        entry.dedupeKey = key.toString();
    else if (!key.isUndefined())
        return std::nullopt;
    return entry;
}

}  // namespace tavix
