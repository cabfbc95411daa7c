/*
 * Builds credits entries from JSON and merges directors with cast. The two factories differ in the
 * director flag and in whether a character is read; the merge then compares entries by person id
 * alone.
 */
#include "models/cast_member.h"

#include <QSet>

#include "models/json_reader.h"

namespace tavix {

CastMember::CastMember(qint64 id, QString name, QString character, std::optional<QString> profileUrl,
                       bool isDirector)
    : m_id(id),
      m_name(std::move(name)),
      m_character(std::move(character)),
      m_profileUrl(std::move(profileUrl)),
      m_isDirector(isDirector) {}

// The id and name are required and throw when unreadable; a missing character becomes empty text.
CastMember CastMember::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    const qint64 id = r.requiredInteger("id");
    QString name = r.requiredString("name");
    QString character = r.stringOrEmpty("character");
    std::optional<QString> profileUrl = r.optionalString("profile_url");
    return CastMember(id, std::move(name), std::move(character), std::move(profileUrl), false);
}

CastMember CastMember::director(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    const qint64 id = r.requiredInteger("id");
    QString name = r.requiredString("name");
    std::optional<QString> profileUrl = r.optionalString("profile_url");
    return CastMember(id, std::move(name), QString(), std::move(profileUrl), true);
}

// With directors 7 and cast 7, 9 the result is 7, 9, and person 7 appears as the director entry,
// without the acting role. Repeats within either list are kept, since only the directors' ids are
// checked.
QList<CastMember> CastMember::creditsOrder(const QList<CastMember>& directors,
                                           const QList<CastMember>& cast) {
    QSet<qint64> directorIds;
    for (const CastMember& d : directors) {
        directorIds.insert(d.id());
    }
    QList<CastMember> result = directors;
    for (const CastMember& member : cast) {
        if (!directorIds.contains(member.id())) {
            result.append(member);
        }
    }
    return result;
}

}  // namespace tavix
