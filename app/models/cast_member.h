#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace tavix {

// One person of a title's credits: an actor with a character, or a director.
class CastMember {
public:
    CastMember(qint64 id, QString name, QString character, std::optional<QString> profileUrl,
               bool isDirector);

    // An actor entry ("id" integer, "name" text, "character" and "profile_url"
    // optional texts). Throws JsonReadError.
    static CastMember fromJson(const QJsonObject& json, const QString& path = QString());
    // A director entry from "id", "name" and "profile_url"; the character is
    // always empty, whatever the object holds. Throws JsonReadError.
    static CastMember director(const QJsonObject& json, const QString& path = QString());

    // The credits as the detail page lists them: the directors first, then the
    // cast members whose person id is not among the directors'.
    static QList<CastMember> creditsOrder(const QList<CastMember>& directors, const QList<CastMember>& cast);

    qint64 id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& character() const { return m_character; }
    const std::optional<QString>& profileUrl() const { return m_profileUrl; }
    bool isDirector() const { return m_isDirector; }

private:
    qint64 m_id;
    QString m_name;
    QString m_character;
    std::optional<QString> m_profileUrl;
    bool m_isDirector;
};

}  // namespace tavix
