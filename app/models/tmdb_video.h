#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// One trailer or clip of a title.
class TmdbVideo {
public:
    TmdbVideo(QString id, QString name, QString type, QString url, std::optional<QString> thumbnailUrl);

    // "id", "name" and "url" required texts; "type" empty when absent;
    // "thumbnail_url" optional. Throws JsonReadError.
    static TmdbVideo fromJson(const QJsonObject& json, const QString& path = QString());

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    const QString& type() const { return m_type; }
    const QString& url() const { return m_url; }
    const std::optional<QString>& thumbnailUrl() const { return m_thumbnailUrl; }

private:
    QString m_id;
    QString m_name;
    QString m_type;
    QString m_url;
    std::optional<QString> m_thumbnailUrl;
};

}  // namespace tavix
