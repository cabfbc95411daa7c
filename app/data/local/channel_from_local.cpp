#include "data/local/channel_from_local.h"

#include "data/local/tables/local_channel.h"
#include "models/number_format.h"

namespace tavix {

Channel channelFromLocal(const LocalChannel& row) {
    // Only these columns make up a catalogue record; the container extension,
    // genre, certification and validation columns stay in the row on purpose.
    Channel::Details d;
    d.logoUrl = row.sourcePosterUrl;
    d.tvgId = row.tvgId;
    d.tmdbId = row.tmdbId;
    d.tmdbTitle = row.cleanedName;
    d.tmdbPosterUrl = row.sourcePosterUrl;
    d.tmdbRating = row.sourceRating;
    d.tmdbYear = row.year;
    d.xtreamId = row.xtreamId;
    d.coverUrl = row.sourcePosterUrl;
    if (row.sourceRating) {
        d.ratingValue = shortestDecimal(*row.sourceRating);
    }
    d.quality = row.quality;
    d.tvArchive = row.tvArchive;
    d.tvArchiveDuration = row.tvArchiveDuration;
    d.liveGroupKey = row.liveGroupKey;
    return Channel(row.id, row.sourceId, row.cleanedName, row.streamUrl.value_or(QString()), row.type,
                   row.addedAt.value_or(QDateTime::fromMSecsSinceEpoch(0)), std::move(d));
}

}  // namespace tavix
