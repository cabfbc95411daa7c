#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace tavix {

// One favourite as the backend stores it: it names a title by TMDB identity or by
// source reference rather than by a local row id.
class VirtualFavorite {
public:
    enum class Identity { Tmdb, SourceRef, None };

    VirtualFavorite(QString id, qint64 tmdbId, QString contentType, std::optional<QString> sourceId,
                    std::optional<QString> sourceLocalRef, qint64 position);

    // "id" required text; "tmdb_id" and "position" any number truncated toward
    // zero, 0 when absent; "content_type" empty when absent; "source_id" and
    // "source_local_ref" optional texts. Throws JsonReadError.
    static VirtualFavorite fromJson(const QJsonObject& json, const QString& path = QString());

    const QString& id() const { return m_id; }
    qint64 tmdbId() const { return m_tmdbId; }
    const QString& contentType() const { return m_contentType; }
    const std::optional<QString>& sourceId() const { return m_sourceId; }
    const std::optional<QString>& sourceLocalRef() const { return m_sourceLocalRef; }
    qint64 position() const { return m_position; }

    // Source id and reference both present and non-empty.
    bool hasSourceRefIdentity() const;
    // TMDB id at least 1 and content type "movie" or "series".
    bool hasTmdbIdentity() const;
    // The identity the favourites use: TMDB when it has one, else the source
    // reference, else none.
    Identity identity() const;

private:
    QString m_id;
    qint64 m_tmdbId;
    QString m_contentType;
    std::optional<QString> m_sourceId;
    std::optional<QString> m_sourceLocalRef;
    qint64 m_position;
};

}  // namespace tavix
