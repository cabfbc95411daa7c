/*
 * Builds a Channel from a grouped catalogue row, laying the texts of a feed entry over it. Title,
 * poster, year and rating each fall back to the row on their own, so an entry with only a title
 * still gets the row's poster. The details are filled first and moved into the Channel at the end.
 */
#include "core/catalogue/grouped_title_channel.h"

#include <QDateTime>

#include "core/home/feed_json.h"

namespace tavix {

namespace {

std::optional<QString> firstString(const QJsonObject& entry, const QStringList& keys) {
    // The order of `keys` is the order of preference, as the search stops at the first value
    // found.
    for (const QString& key : keys) {
        if (auto value = feedString(entry, key))
            return value;
    }
    return std::nullopt;
}

}  // namespace

Channel groupedTitleChannel(const BrowseChannelRow& row, const QJsonObject& entry,
                            const TitleEntryKeys& keys) {
    Channel::Details details;
    details.tmdbId = row.tmdbId;
    const QString title = firstString(entry, keys.title).value_or(row.title);
    details.tmdbTitle = title;
    details.tmdbPosterUrl = firstString(entry, keys.posterUrl);
    if (!details.tmdbPosterUrl)
        details.tmdbPosterUrl = row.posterUrl;
    // French texts, backdrop and overview have no fallback here: without the entry's value they
    // stay unset.
    if (keys.frenchTexts) {
        details.tmdbTitleFr = feedString(entry, QStringLiteral("title_fr"));
        details.tmdbPosterUrlFr = feedString(entry, QStringLiteral("poster_url_fr"));
    }
    if (keys.backdropAndOverview) {
        details.tmdbBackdropUrl = feedString(entry, QStringLiteral("backdrop_url"));
        details.tmdbOverview = feedString(entry, QStringLiteral("overview"));
    }
    details.tmdbYear = feedInteger(entry, QStringLiteral("year"));
    if (!details.tmdbYear)
        details.tmdbYear = row.year;
    details.tmdbRating = feedDecimal(entry, QStringLiteral("rating"));
    if (!details.tmdbRating)
        details.tmdbRating = row.rating;
    details.qualityVariantCount = 1;
    details.isRemote = false;
    // The creation of the channel uses the row's representative id, which later leads to the full
    // row; the time is a fixed epoch value, not one read from the row.
    return Channel(row.representativeChannelId, QString(), title, QString(), row.type,
                   QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), std::move(details));
}

}  // namespace tavix
