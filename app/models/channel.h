#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/channel_epg.h"

namespace tavix {

class VirtualFavorite;

// The one record for everything the user can open or play: a live channel, a
// film, a series or an episode. Immutable; changed through copyWith. Records have
// no value equality: code that matches records compares their id().
class Channel {
public:
    // Every field besides the six required ones, in record order.
    struct Details {
        std::optional<QString> logoUrl{};
        std::optional<QString> groupTitle{};
        std::optional<QString> tvgId{};
        std::optional<qint64> tmdbId{};
        std::optional<QString> tmdbTitle{};
        std::optional<QString> tmdbTitleFr{};
        std::optional<QString> tmdbTitleEs{};
        std::optional<QString> tmdbTitleTr{};
        std::optional<QString> tmdbPosterUrl{};
        std::optional<QString> tmdbPosterUrlFr{};
        std::optional<QString> tmdbPosterUrlEs{};
        std::optional<QString> tmdbPosterUrlTr{};
        std::optional<QString> tmdbBackdropUrl{};
        std::optional<QString> tmdbBackdropUrlFr{};
        std::optional<QString> tmdbBackdropUrlEs{};
        std::optional<QString> tmdbBackdropUrlTr{};
        std::optional<QString> tmdbLogoUrl{};
        std::optional<QString> tmdbLogoUrlFr{};
        std::optional<QString> tmdbLogoUrlEs{};
        std::optional<QString> tmdbLogoUrlTr{};
        std::optional<QString> tmdbOverview{};
        std::optional<QString> tmdbOverviewFr{};
        std::optional<QString> tmdbOverviewEs{};
        std::optional<QString> tmdbOverviewTr{};
        std::optional<double> tmdbRating{};
        std::optional<QList<qint64>> tmdbGenres{};
        std::optional<qint64> tmdbYear{};
        std::optional<QString> tmdbCertification{};
        std::optional<QString> tmdbMatchedAt{};
        std::optional<QString> seriesName{};
        std::optional<qint64> seasonNumber{};
        std::optional<qint64> episodeNumber{};
        std::optional<qint64> xtreamId{};
        std::optional<QString> containerExtension{};
        std::optional<QString> coverUrl{};
        std::optional<QString> plot{};
        std::optional<QString> ratingValue{};
        std::optional<QString> quality{};
        std::optional<qint64> tmdbRuntime{};
        bool tvArchive = false;
        qint64 tvArchiveDuration = 0;
        std::optional<ChannelEpg> epg{};
        std::optional<QString> liveGroupKey{};
        qint64 qualityVariantCount = 1;
        bool isRemote = false;
        std::optional<qint64> favoritePosition{};
        std::optional<QString> virtualFavoriteId{};
    };

    // The fields copyWith may replace; a given value replaces its field, an empty
    // one keeps it (so a field cannot be cleared). Alphabetical, so designated
    // initialisers read in a predictable order.
    struct Changes {
        std::optional<ChannelEpg> epg{};
        std::optional<qint64> favoritePosition{};
        std::optional<QString> name{};
        std::optional<qint64> qualityVariantCount{};
        std::optional<QString> tmdbBackdropUrl{};
        std::optional<QString> tmdbBackdropUrlFr{};
        std::optional<QString> tmdbCertification{};
        std::optional<QString> tmdbOverview{};
        std::optional<QString> tmdbOverviewFr{};
        std::optional<QString> tmdbPosterUrl{};
        std::optional<QString> tmdbPosterUrlFr{};
        std::optional<double> tmdbRating{};
        std::optional<qint64> tmdbRuntime{};
        std::optional<QString> tmdbTitle{};
        std::optional<QString> tmdbTitleFr{};
        std::optional<qint64> tmdbYear{};
        std::optional<QString> virtualFavoriteId{};
    };

    // Optional metadata of a backend favourite without a local row, typically read
    // by the caller from the detail JSON keys "title", "title_fr", "poster_url", ...
    struct FavoriteMetadata {
        std::optional<QString> title{};
        std::optional<QString> titleFr{};
        std::optional<QString> posterUrl{};
        std::optional<QString> posterUrlFr{};
        std::optional<QString> backdropUrl{};
        std::optional<QString> backdropUrlFr{};
        std::optional<QString> overview{};
        std::optional<QString> overviewFr{};
    };

    Channel(QString id, QString sourceId, QString name, QString streamUrl, QString type, QDateTime createdAt);
    Channel(QString id, QString sourceId, QString name, QString streamUrl, QString type, QDateTime createdAt,
            Details details);

    // A channel object embedded in a backend response. Throws JsonReadError; the
    // record is marked remote.
    static Channel fromJson(const QJsonObject& json, const QString& path = QString());
    // Placeholder for a backend favourite that has no local row: id
    // "coming_soon_<tmdb id>", no source, no stream.
    static Channel fromVirtualFavorite(const VirtualFavorite& favorite);
    static Channel fromVirtualFavorite(const VirtualFavorite& favorite, const FavoriteMetadata& metadata);

    Channel copyWith(const Changes& changes) const;

    // Fields.
    const QString& id() const { return m_id; }
    const QString& sourceId() const { return m_sourceId; }
    const QString& name() const { return m_name; }
    const QString& streamUrl() const { return m_streamUrl; }
    const std::optional<QString>& logoUrl() const { return m_d.logoUrl; }
    const std::optional<QString>& groupTitle() const { return m_d.groupTitle; }
    const QString& type() const { return m_type; }
    const std::optional<QString>& tvgId() const { return m_d.tvgId; }
    const std::optional<qint64>& tmdbId() const { return m_d.tmdbId; }
    const std::optional<QString>& tmdbTitle() const { return m_d.tmdbTitle; }
    const std::optional<QString>& tmdbTitleFr() const { return m_d.tmdbTitleFr; }
    const std::optional<QString>& tmdbTitleEs() const { return m_d.tmdbTitleEs; }
    const std::optional<QString>& tmdbTitleTr() const { return m_d.tmdbTitleTr; }
    const std::optional<QString>& tmdbPosterUrl() const { return m_d.tmdbPosterUrl; }
    const std::optional<QString>& tmdbPosterUrlFr() const { return m_d.tmdbPosterUrlFr; }
    const std::optional<QString>& tmdbPosterUrlEs() const { return m_d.tmdbPosterUrlEs; }
    const std::optional<QString>& tmdbPosterUrlTr() const { return m_d.tmdbPosterUrlTr; }
    const std::optional<QString>& tmdbBackdropUrl() const { return m_d.tmdbBackdropUrl; }
    const std::optional<QString>& tmdbBackdropUrlFr() const { return m_d.tmdbBackdropUrlFr; }
    const std::optional<QString>& tmdbBackdropUrlEs() const { return m_d.tmdbBackdropUrlEs; }
    const std::optional<QString>& tmdbBackdropUrlTr() const { return m_d.tmdbBackdropUrlTr; }
    const std::optional<QString>& tmdbLogoUrl() const { return m_d.tmdbLogoUrl; }
    const std::optional<QString>& tmdbLogoUrlFr() const { return m_d.tmdbLogoUrlFr; }
    const std::optional<QString>& tmdbLogoUrlEs() const { return m_d.tmdbLogoUrlEs; }
    const std::optional<QString>& tmdbLogoUrlTr() const { return m_d.tmdbLogoUrlTr; }
    const std::optional<QString>& tmdbOverview() const { return m_d.tmdbOverview; }
    const std::optional<QString>& tmdbOverviewFr() const { return m_d.tmdbOverviewFr; }
    const std::optional<QString>& tmdbOverviewEs() const { return m_d.tmdbOverviewEs; }
    const std::optional<QString>& tmdbOverviewTr() const { return m_d.tmdbOverviewTr; }
    const std::optional<double>& tmdbRating() const { return m_d.tmdbRating; }
    const std::optional<QList<qint64>>& tmdbGenres() const { return m_d.tmdbGenres; }
    const std::optional<qint64>& tmdbYear() const { return m_d.tmdbYear; }
    const std::optional<QString>& tmdbCertification() const { return m_d.tmdbCertification; }
    const std::optional<QString>& tmdbMatchedAt() const { return m_d.tmdbMatchedAt; }
    const std::optional<QString>& seriesName() const { return m_d.seriesName; }
    const std::optional<qint64>& seasonNumber() const { return m_d.seasonNumber; }
    const std::optional<qint64>& episodeNumber() const { return m_d.episodeNumber; }
    const QDateTime& createdAt() const { return m_createdAt; }
    const std::optional<qint64>& xtreamId() const { return m_d.xtreamId; }
    const std::optional<QString>& containerExtension() const { return m_d.containerExtension; }
    const std::optional<QString>& coverUrl() const { return m_d.coverUrl; }
    const std::optional<QString>& plot() const { return m_d.plot; }
    const std::optional<QString>& ratingValue() const { return m_d.ratingValue; }
    const std::optional<QString>& quality() const { return m_d.quality; }
    const std::optional<qint64>& tmdbRuntime() const { return m_d.tmdbRuntime; }
    bool tvArchive() const { return m_d.tvArchive; }
    qint64 tvArchiveDuration() const { return m_d.tvArchiveDuration; }
    const std::optional<ChannelEpg>& epg() const { return m_d.epg; }
    const std::optional<QString>& liveGroupKey() const { return m_d.liveGroupKey; }
    qint64 qualityVariantCount() const { return m_d.qualityVariantCount; }
    bool isRemote() const { return m_d.isRemote; }
    const std::optional<qint64>& favoritePosition() const { return m_d.favoritePosition; }
    const std::optional<QString>& virtualFavoriteId() const { return m_d.virtualFavoriteId; }

    // Derived members.
    bool isLive() const;
    // Built from backend data, without id, or with a "tmdb:" / "coming_soon_" id.
    bool isTmdbOnly() const;
    bool isComingSoon() const;
    // "/detail/<type>/<tmdb id>" for a TMDB-only film or series with a TMDB id of
    // at least 1, else "/channel/<id>".
    QString detailRoute() const;
    // liveGroupKey when non-empty, else id.
    QString effectiveLiveGroupKey() const;

    // For "fr", "es" and "tr" the language field when non-empty; otherwise the
    // fallback chain, whose members are tested for absence only.
    QString localizedTitle(const QString& languageCode) const;
    std::optional<QString> localizedDescription(const QString& languageCode) const;
    std::optional<QString> localizedPosterImage(const QString& languageCode) const;
    std::optional<QString> localizedBackdropImage(const QString& languageCode) const;
    std::optional<QString> localizedLogoImage(const QString& languageCode) const;
    // Genre names in order; ids missing from the table are dropped.
    QStringList localizedGenreNames(const QString& languageCode) const;

    // "45min", "2h", "1h 35min"; nothing when the runtime is absent or not above 0.
    std::optional<QString> formattedRuntime() const;
    // Trimmed title of the current programme of the guide, when non-empty.
    std::optional<QString> currentProgramTitle() const;
    // Elapsed share (0.0 to 1.0) of the current programme at `now`; nothing without
    // a current programme or when it does not end after it starts.
    std::optional<double> currentProgramProgress(const QDateTime& now) const;
    // Short technical labels for the player: container, quality, video codec,
    // audio layout, audio codec, sample rate.
    QStringList playerMediaInfo() const;

private:
    QString m_id;
    QString m_sourceId;
    QString m_name;
    QString m_streamUrl;
    QString m_type;
    QDateTime m_createdAt;
    Details m_d;
};

}  // namespace tavix
