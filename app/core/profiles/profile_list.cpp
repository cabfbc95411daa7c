/*
 * Converts profile lists between JSON and Profile objects, for the backend's answer and for the
 * copy kept in the preferences. Both ways in share one strict array reader; its errors reach the
 * caller for an answer, while for the stored copy they turn into no list.
 */
#include "core/profiles/profile_list.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/storage/preference_store.h"
#include "models/json_read_error.h"

namespace tavix {

namespace {

QList<Profile> profilesFromArray(const QJsonValue& value, const QString& path) {
    if (!value.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("expected a list"));
    const QJsonArray array = value.toArray();
    QList<Profile> profiles;
    profiles.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        // The path names the failing element in errors, such as "profiles[2]" for the third.
        const QString itemPath = QStringLiteral("%1[%2]").arg(path).arg(i);
        if (!array.at(i).isObject())
            throw JsonReadError(JsonReadError::Kind::Type, itemPath, QStringLiteral("expected an object"));
        profiles.append(Profile::fromJson(array.at(i).toObject(), itemPath));
    }
    return profiles;
}

}  // namespace

QList<Profile> profilesFromAnswer(const QJsonValue& answer) {
    // An answer that isn't an object reads as an empty one, so the missing member ends in the same
    // "expected a list" error.
    return profilesFromArray(answer.toObject().value(QLatin1String("profiles")), QStringLiteral("profiles"));
}

QString profilesToText(const QList<Profile>& profiles) {
    QJsonArray array;
    for (const Profile& profile : profiles)
        array.append(profile.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::optional<QList<Profile>> readLastKnownProfiles(const PreferenceStore& preferences) {
    const auto text = preferences.getString(QLatin1String(kProfilesLastKnown));
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    // One unreadable element discards the whole stored list; no partial list is returned.
    try {
        return profilesFromArray(document.array(), QLatin1String(kProfilesLastKnown));
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

}  // namespace tavix
