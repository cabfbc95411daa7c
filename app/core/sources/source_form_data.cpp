/*
 * Turns the raw fields of the source form into a checked SourceFormData and that into JSON.
 * validateSourceForm() trims and checks the input, and toJsonMembers() is the one place that
 * decides which keys are sent. toJson() puts those members into an object, while toJsonText()
 * encodes them one by one and joins them with orderedJsonObject().
 */
#include "core/sources/source_form_data.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/source_setup/source_form_rules.h"

namespace tavix {

QList<QPair<QString, QJsonValue>> SourceFormData::toJsonMembers() const {
    QList<QPair<QString, QJsonValue>> members{{QStringLiteral("name"), name}, {QStringLiteral("url"), url}};
    if (xtreamHost)
        members.append({QStringLiteral("xtream_host"), *xtreamHost});
    if (xtreamUsername)
        members.append({QStringLiteral("xtream_username"), *xtreamUsername});
    if (xtreamPassword)
        members.append({QStringLiteral("xtream_password"), *xtreamPassword});
    members.append({QStringLiteral("epg_url"), epgUrl.value_or(QString())});
    if (autoSyncEveryDays)
        members.append({QStringLiteral("auto_sync_every_days"), *autoSyncEveryDays});
    return members;
}

QJsonObject SourceFormData::toJson() const {
    QJsonObject object;
    for (const auto& [key, value] : toJsonMembers())
        object.insert(key, value);
    return object;
}

QByteArray SourceFormData::toJsonText() const {
    QList<QPair<QString, QByteArray>> encoded;
    for (const auto& [key, value] : toJsonMembers())
        encoded.append({key, encodeJsonValue(value)});
    return orderedJsonObject(encoded);
}

std::optional<SourceFormData> validateSourceForm(const SourceFormInput& input) {
    // Filled step by step but returned only at the end; a failed check returns none, so a caller
    // does not see a half-filled source.
    SourceFormData data;
    data.name = input.name.trimmed();
    if (data.name.isEmpty())
        return std::nullopt;

    // Only the fields of the chosen mode are read, so text left over in the other mode's fields
    // neither blocks the form nor reaches the result.
    if (input.xtreamMode) {
        const QString host = input.serverUrl.trimmed();
        const QString user = input.username.trimmed();
        const QString password = input.password.trimmed();
        if (host.isEmpty() || user.isEmpty() || password.isEmpty())
            return std::nullopt;
        // With host H, user u and password p this gives
        // "H/get.php?username=u&password=p&type=m3u_plus".
        data.url = host + QLatin1String("/get.php?username=") + user + QLatin1String("&password=") +
                   password + QLatin1String("&type=m3u_plus");
        data.xtreamHost = host;
        data.xtreamUsername = user;
        data.xtreamPassword = password;
    } else {
        data.url = input.m3uUrl.trimmed();
        if (data.url.isEmpty())
            return std::nullopt;
    }

    const QString guide = input.epgUrl.trimmed();
    // A blank guide address is valid and leaves epgUrl unset; only a filled one can fail the form.
    if (!guide.isEmpty()) {
        if (!source_form_rules::isValidEpgUrl(guide))
            return std::nullopt;
        data.epgUrl = guide;
    }

    if (input.autoSync) {
        const QString days = input.autoSyncDays.trimmed();
        // A blank field means 7 days. Otherwise the text must be a whole number from 1 to 365,
        // both included: "30" passes, while "0", "366" and "abc" make the form invalid. With
        // auto-sync off the field is not checked at all.
        if (days.isEmpty()) {
            data.autoSyncEveryDays = SourceFormData::kDefaultAutoSyncDays;
        } else {
            bool ok = false;
            const int value = days.toInt(&ok);
            if (!ok || value < SourceFormData::kMinAutoSyncDays || value > SourceFormData::kMaxAutoSyncDays)
                return std::nullopt;
            data.autoSyncEveryDays = value;
        }
    }
    return data;
}

// Keys are quoted and escaped here, but the values are inserted as they are and must already be
// valid JSON. The members name = "A" and days = 7 give {"name":"A","days":7}; an empty list gives
// {}.
QByteArray orderedJsonObject(const QList<QPair<QString, QByteArray>>& members) {
    QByteArray text("{");
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0)
            text += ',';
        text += encodeJsonValue(members.at(i).first);
        text += ':';
        text += members.at(i).second;
    }
    text += '}';
    return text;
}

// QJsonDocument is built from an object or an array, so a scalar takes a detour through a
// one-element array: the text "A" becomes ["A"], and dropping the first and last byte leaves "A"
// with its quotes and escapes.
QByteArray encodeJsonValue(const QJsonValue& value) {
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    if (value.isUndefined())
        return QByteArrayLiteral("null");
    // A bare scalar: wrap it and cut the brackets off.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

}  // namespace tavix
