/*
 * Describes a discovery search and reads its answer. DiscoverQuery turns its filters into a cache
 * key and into request parameters; discoverItemsOf turns the JSON reply into items, each of which
 * can become a Channel. The filters are written out in full for the key but only where they are
 * set for the request.
 */
#include "core/search/discover_query.h"

#include <QJsonArray>
#include <QStringList>

#include "core/search/search_results.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"

namespace tavix {

namespace {

// Keeps the order given, so genres 28,12 and 12,28 make different cache keys.
QString joinedIds(const QList<qint64>& ids) {
    QStringList texts;
    for (const qint64 id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(','));
}

QString flagText(bool flag) {
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

}  // namespace

// A movie query with genres 28 and 12, "any" for runtime and year, no other filter and page 1
// gives "movie|28,12|ex|any|any|false||false|false|1". The limit passed to parameters() is not
// part of it, so requests that differ only in the limit share a key.
QString DiscoverQuery::cacheKey() const {
    return type + QLatin1Char('|') + joinedIds(genres) + QStringLiteral("|ex") + joinedIds(excludeGenres) +
           QLatin1Char('|') + runtime + QLatin1Char('|') + year + QLatin1Char('|') + flagText(goodOnly) +
           QLatin1Char('|') + langOrigin + QLatin1Char('|') + flagText(excludeWatched) + QLatin1Char('|') +
           flagText(recoBoost) + QLatin1Char('|') + QString::number(page);
}

QList<std::pair<QString, QString>> DiscoverQuery::parameters(int limit) const {
    QList<std::pair<QString, QString>> query{{QStringLiteral("type"), type},
                                             {QStringLiteral("limit"), QString::number(limit)},
                                             {QStringLiteral("page"), QString::number(page)}};
    if (!genres.isEmpty())
        query.append({QStringLiteral("genres"), joinedIds(genres)});
    if (!excludeGenres.isEmpty())
        query.append({QStringLiteral("exclude_genres"), joinedIds(excludeGenres)});
    // "any" means no restriction and is expressed by leaving the parameter out; an empty text
    // would be sent.
    if (runtime != QLatin1String("any"))
        query.append({QStringLiteral("runtime"), runtime});
    if (year != QLatin1String("any"))
        query.append({QStringLiteral("year"), year});
    if (goodOnly)
        query.append({QStringLiteral("good_only"), QStringLiteral("1")});
    if (!langOrigin.isEmpty())
        query.append({QStringLiteral("lang_origin"), langOrigin});
    if (excludeWatched)
        query.append({QStringLiteral("exclude_watched"), QStringLiteral("1")});
    if (recoBoost)
        query.append({QStringLiteral("reco_boost"), QStringLiteral("1")});
    return query;
}

DiscoverItem DiscoverItem::fromJson(const QJsonObject& json) {
    const JsonReader reader(json);
    DiscoverItem item;
    // An item for which the reader gives no id gets 0 and is still kept in the list.
    item.tmdbId = reader.optionalTruncatedInteger("tmdb_id").value_or(0);
    // The presence of "type" decides, not its content: "media_type" is not consulted when "type"
    // is there but holds no usable text.
    item.type = json.contains(QLatin1String("type"))
                    ? searchItemText(json.value(QLatin1String("type")))
                    : searchItemText(json.value(QLatin1String("media_type")));
    item.title = searchItemText(json.value(QLatin1String("title")));
    item.titleFr = searchItemText(json.value(QLatin1String("title_fr")));
    item.posterUrl = searchItemText(json.value(QLatin1String("poster_url")));
    item.posterUrlFr = searchItemText(json.value(QLatin1String("poster_url_fr")));
    item.year = reader.optionalTruncatedInteger("year");
    item.rating = reader.optionalNumber("rating");
    // Read only to refuse a wrongly typed answer.
    reader.optionalNumber("runtime");
    reader.optionalArray("genres");
    return item;
}

Channel DiscoverItem::toChannel() const {
    Channel::Details details;
    details.tmdbId = tmdbId;
    details.tmdbTitle = title;
    details.tmdbTitleFr = titleFr;
    // Empty poster addresses are not copied, which leaves the field of Details at its default.
    if (!posterUrl.isEmpty())
        details.tmdbPosterUrl = posterUrl;
    if (!posterUrlFr.isEmpty())
        details.tmdbPosterUrlFr = posterUrlFr;
    details.tmdbRating = rating;
    details.tmdbYear = year;
    // The prefix builds the channel id from the item's id, as in "tmdb:603". The date is a fixed
    // one, the start of the Unix epoch, since the item carries none.
    return Channel(QStringLiteral("tmdb:") + QString::number(tmdbId), QString(), title, QString(), type,
                   QDateTime::fromSecsSinceEpoch(0), std::move(details));
}

// A reply that is no object throws, while an object for which the reader gives no "items" list
// counts as an empty result.
QList<DiscoverItem> discoverItemsOf(const QJsonValue& reply) {
    if (!reply.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("expected an object"));
    const JsonReader reader(reply.toObject());
    QList<DiscoverItem> items;
    const std::optional<QJsonArray> list = reader.optionalArray("items");
    if (!list)
        return items;
    // Entries that are no objects are skipped. Nothing is caught here, so an error thrown while
    // reading one item would end the whole list.
    for (const QJsonValue& entry : *list) {
        if (entry.isObject())
            items.append(DiscoverItem::fromJson(entry.toObject()));
    }
    return items;
}

}  // namespace tavix
