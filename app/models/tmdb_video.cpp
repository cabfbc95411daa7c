/*
 * Builds a video entry from a JSON object; a missing type is tolerated, unlike a missing id, name
 * or url.
 */
#include "models/tmdb_video.h"

#include "models/json_reader.h"

namespace tavix {

TmdbVideo::TmdbVideo(QString id, QString name, QString type, QString url, std::optional<QString> thumbnailUrl)
    : m_id(std::move(id)),
      m_name(std::move(name)),
      m_type(std::move(type)),
      m_url(std::move(url)),
      m_thumbnailUrl(std::move(thumbnailUrl)) {}

TmdbVideo TmdbVideo::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    // Read into locals because constructor arguments have no fixed evaluation order; this way, if
    // several required keys are bad, the first one in this sequence is reported.
    QString id = r.requiredString("id");
    QString name = r.requiredString("name");
    QString type = r.stringOrEmpty("type");
    QString url = r.requiredString("url");
    std::optional<QString> thumbnailUrl = r.optionalString("thumbnail_url");
    return TmdbVideo(std::move(id), std::move(name), std::move(type), std::move(url),
                     std::move(thumbnailUrl));
}

}  // namespace tavix
