/*
 * Reads a stored favourite and decides which of its two possible identities names the title.
 * Parsing is lenient about everything except the id, so a favourite may end up with no usable
 * identity; identity() sorts that out afterwards.
 */
#include "models/virtual_favorite.h"

#include "models/content_types.h"
#include "models/json_reader.h"

namespace tavix {

VirtualFavorite::VirtualFavorite(QString id, qint64 tmdbId, QString contentType,
                                 std::optional<QString> sourceId, std::optional<QString> sourceLocalRef,
                                 qint64 position)
    : m_id(std::move(id)),
      m_tmdbId(tmdbId),
      m_contentType(std::move(contentType)),
      m_sourceId(std::move(sourceId)),
      m_sourceLocalRef(std::move(sourceLocalRef)),
      m_position(position) {}

VirtualFavorite VirtualFavorite::fromJson(const QJsonObject& json, const QString& path) {
    const JsonReader r(json, path);
    QString id = r.requiredString("id");
    // The fallback 0 lies below the minimum hasTmdbIdentity() accepts, so an absent id, or 0.9
    // truncated to 0, never counts as a TMDB identity.
    const qint64 tmdbId = r.optionalTruncatedInteger("tmdb_id").value_or(0);
    QString contentType = r.stringOrEmpty("content_type");
    std::optional<QString> sourceId = r.optionalString("source_id");
    std::optional<QString> sourceLocalRef = r.optionalString("source_local_ref");
    const qint64 position = r.optionalTruncatedInteger("position").value_or(0);
    return VirtualFavorite(std::move(id), tmdbId, std::move(contentType), std::move(sourceId),
                           std::move(sourceLocalRef), position);
}

bool VirtualFavorite::hasSourceRefIdentity() const {
    return m_sourceId && !m_sourceId->isEmpty() && m_sourceLocalRef && !m_sourceLocalRef->isEmpty();
}

bool VirtualFavorite::hasTmdbIdentity() const {
    return m_tmdbId >= 1 && (m_contentType == contentType::kMovie || m_contentType == contentType::kSeries);
}

// TMDB wins when both identities are complete. With tmdb id 603 and type "movie" the result is
// Tmdb; with 603 and an empty type it is SourceRef if both source texts are filled, else None.
VirtualFavorite::Identity VirtualFavorite::identity() const {
    if (hasTmdbIdentity()) {
        return Identity::Tmdb;
    }
    return hasSourceRefIdentity() ? Identity::SourceRef : Identity::None;
}

}  // namespace tavix
