/*
 * Builds the Channel a detail page shows, either from a catalogue row or from TMDB data alone. A
 * row keeps its own id, source and stream address, while a virtual channel gets an id made from
 * its TMDB id and has neither source nor stream. virtualChannelFromDetail reads the detail JSON
 * and hands its fields to virtualTmdbChannel, which sets the shared shape. Nothing here waits or
 * keeps state.
 */
#include "core/detail/channel_detail.h"

#include "data/local/tables/local_channel.h"
#include "models/json_reader.h"

namespace tavix {

Channel detailChannelFromRow(const LocalChannel& row, std::optional<qint64> tmdbId, const QDateTime& now) {
    Channel::Details d;
    d.tmdbId = tmdbId;
    d.tmdbTitle = row.cleanedName;
    d.tmdbPosterUrl = row.sourcePosterUrl;
    d.tmdbRating = row.sourceRating;
    d.tmdbYear = row.year;
    d.xtreamId = row.xtreamId;
    d.quality = row.quality;
    d.tvArchive = false;
    d.tvArchiveDuration = 0;
    d.qualityVariantCount = 1;
    d.isRemote = false;
    // A row without a stream address gives an empty one, and a row without an added date counts as
    // added now.
    return Channel(row.id, row.sourceId, row.cleanedName, row.streamUrl.value_or(QString()), row.type,
                   row.addedAt.value_or(now), std::move(d));
}

Channel virtualTmdbChannel(qint64 tmdbId, const QString& type, const QString& name,
                           Channel::Details details) {
    // These fields are overwritten whatever the caller filled in, so that virtual channels agree
    // on them; the other details pass through.
    details.tmdbId = tmdbId;
    details.tvArchive = false;
    details.tvArchiveDuration = 0;
    details.qualityVariantCount = 1;
    details.isRemote = false;
    // For the id 603 the channel id is "tmdb:603"; the detail page recognises a title without a
    // local copy by that prefix.
    return Channel(QStringLiteral("tmdb:") + QString::number(tmdbId), QString(), name, QString(), type,
                   QDateTime::fromSecsSinceEpoch(0), std::move(details));
}

QString detailLookupTitle(const QJsonObject& detail, qint64 tmdbId) {
    const JsonReader reader(detail);
    // Both titles are read before one is chosen, so a wrongly typed original title throws even
    // when the French one would be used.
    const std::optional<QString> title = reader.optionalString("title");
    const std::optional<QString> titleFr = reader.optionalString("title_fr");
    if (titleFr)
        return *titleFr;
    if (title)
        return *title;
    return QStringLiteral("TMDB ") + QString::number(tmdbId);
}

Channel virtualChannelFromDetail(const DetailKey& key, const QJsonObject& detail) {
    const JsonReader reader(detail);
    Channel::Details d;
    d.tmdbTitle = reader.optionalString("title");
    d.tmdbTitleFr = reader.optionalString("title_fr");
    const auto posterFr = reader.optionalString("poster_url_fr");
    const auto poster = reader.optionalString("poster_url");
    // French first, as in the lookup title; the same holds for the backdrop. An address that is
    // present but empty still wins, because presence alone is tested.
    d.tmdbPosterUrl = posterFr ? posterFr : poster;
    const auto backdropFr = reader.optionalString("backdrop_url_fr");
    const auto backdrop = reader.optionalString("backdrop_url");
    d.tmdbBackdropUrl = backdropFr ? backdropFr : backdrop;
    d.tmdbOverview = reader.optionalString("overview");
    d.tmdbOverviewFr = reader.optionalString("overview_fr");
    d.tmdbYear = reader.optionalTruncatedInteger("year");
    d.tmdbRating = reader.optionalNumber("rating");
    d.tmdbRuntime = reader.optionalTruncatedInteger("runtime");
    // Uses the lookup title, so the channel has a name even when the detail has no title: "TMDB
    // 603" for the id 603.
    const QString name = detailLookupTitle(detail, key.tmdbId);
    return virtualTmdbChannel(key.tmdbId, key.type, name, std::move(d));
}

}  // namespace tavix
