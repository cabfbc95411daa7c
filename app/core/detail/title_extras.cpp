/*
 * Reads JSON replies about a title into credits, videos, similar titles and the film collection.
 * Credits and videos are strict: one element that is not an object fails the whole reply with
 * JsonReadError. Similar titles and collection parts instead pass over elements that are not
 * objects or have no positive id, and both go through similarTitleChannel to become channels
 * without a local copy.
 */
#include "core/detail/title_extras.h"

#include <QJsonArray>

#include "core/detail/channel_detail.h"
#include "models/json_read_error.h"
#include "models/json_reader.h"

namespace tavix {

namespace {

QJsonObject replyObjectOf(const QJsonValue& reply) {
    if (!reply.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("an object"));
    return reply.toObject();
}

// A missing key gives an undefined value, which is not an array, so absence fails just like a
// wrong type. Use the reader's optionalArray where the list may be left out.
QJsonArray requiredList(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        throw JsonReadError(JsonReadError::Kind::Type, QLatin1String(key), QStringLiteral("a list"));
    return value.toArray();
}

// `path` goes into the error so that it names the failing element, such as "cast[3]".
QJsonObject elementObject(const QJsonValue& value, const QString& path) {
    if (!value.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, path, QStringLiteral("an object"));
    return value.toObject();
}

}  // namespace

// "directors" may be absent and then counts as empty, but "cast" must be a list even if it has no
// entries. The two are read apart because creditsOrder needs to know who directed.
QList<CastMember> creditsFromReply(const QJsonValue& reply) {
    const QJsonObject body = replyObjectOf(reply);
    QList<CastMember> directors;
    const JsonReader reader(body);
    const QJsonArray directorList = reader.optionalArray("directors").value_or(QJsonArray());
    for (qsizetype i = 0; i < directorList.size(); ++i) {
        const QString path = QStringLiteral("directors[%1]").arg(i);
        directors.append(CastMember::director(elementObject(directorList.at(i), path), path));
    }
    QList<CastMember> cast;
    const QJsonArray castList = requiredList(body, "cast");
    for (qsizetype i = 0; i < castList.size(); ++i) {
        const QString path = QStringLiteral("cast[%1]").arg(i);
        cast.append(CastMember::fromJson(elementObject(castList.at(i), path), path));
    }
    return CastMember::creditsOrder(directors, cast);
}

QList<TmdbVideo> videosFromReply(const QJsonValue& reply) {
    const QJsonArray list = requiredList(replyObjectOf(reply), "videos");
    QList<TmdbVideo> videos;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString path = QStringLiteral("videos[%1]").arg(i);
        videos.append(TmdbVideo::fromJson(elementObject(list.at(i), path), path));
    }
    return videos;
}

// French texts come before the general ones. A title with neither name is called by its id, such
// as "TMDB 603", so the channel is not left without a name.
Channel similarTitleChannel(const QJsonObject& item, qint64 tmdbId, const QString& type) {
    const JsonReader reader(item);
    Channel::Details d;
    d.tmdbTitle = reader.optionalString("title");
    d.tmdbTitleFr = reader.optionalString("title_fr");
    const auto posterFr = reader.optionalString("poster_url_fr");
    const auto poster = reader.optionalString("poster_url");
    d.tmdbPosterUrl = posterFr ? posterFr : poster;
    d.tmdbYear = reader.optionalTruncatedInteger("year");
    d.tmdbRating = reader.optionalNumber("rating");
    const QString name = d.tmdbTitleFr ? *d.tmdbTitleFr
                         : d.tmdbTitle ? *d.tmdbTitle
                                       : QStringLiteral("TMDB ") + QString::number(tmdbId);
    // `name` already holds its own copy of the title, so moving the details away does not empty
    // it.
    return virtualTmdbChannel(tmdbId, type, name, std::move(d));
}

// None and an empty list mean different things: a list whose elements are all passed over, such as
// one with "tmdb_id" 0, gives an empty list, so the caller does not turn to the "similar" ids.
std::optional<QList<Channel>> similarItemsOf(const QJsonObject& detail, const QString& keyType) {
    const QJsonValue value = detail.value(QStringLiteral("similar_items"));
    if (!value.isArray() || value.toArray().isEmpty())
        return std::nullopt;
    QList<Channel> titles;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject item = element.toObject();
        const JsonReader reader(item);
        const qint64 id = reader.optionalTruncatedInteger("tmdb_id").value_or(0);
        if (id < 1)
            continue;
        const QString type = reader.optionalString("type").value_or(keyType);
        titles.append(similarTitleChannel(item, id, type));
    }
    return titles;
}

// For 12, null, 0, -3, 7 the result is 12 and 7.
QList<qint64> similarIdsOf(const QJsonObject& detail) {
    const JsonReader reader(detail);
    const QJsonArray list = reader.optionalArray("similar").value_or(QJsonArray());
    QList<qint64> ids;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue element = list.at(i);
        if (element.isNull())
            continue;
        // JsonReader reads members of an object, so each bare element is wrapped in one. That
        // applies the same integer rules as elsewhere and puts the element's index in the error.
        const QJsonObject wrapper{{QStringLiteral("id"), element}};
        const std::optional<qint64> id =
            JsonReader(wrapper, QStringLiteral("similar[%1]").arg(i)).optionalTruncatedInteger("id");
        if (id && *id > 0)
            ids.append(*id);
    }
    return ids;
}

// A collection without id, name or parts is still returned, with 0, an empty name and no parts in
// their place.
std::optional<CollectionPayload> collectionOf(const QJsonObject& detail) {
    const QJsonValue value = detail.value(QStringLiteral("collection"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QJsonObject collection = elementObject(value, QStringLiteral("collection"));
    const JsonReader reader(collection, QStringLiteral("collection"));
    CollectionPayload payload;
    payload.id = reader.optionalTruncatedInteger("id").value_or(0);
    payload.name = reader.optionalString("name").value_or(QString());
    for (const QJsonValue& element : reader.optionalArray("parts").value_or(QJsonArray())) {
        if (!element.isObject())
            continue;
        const QJsonObject part = element.toObject();
        const qint64 id = JsonReader(part).optionalTruncatedInteger("tmdb_id").value_or(0);
        // The type is fixed to "movie", and a "type" on the part itself is not read.
        if (id >= 1)
            payload.parts.append(similarTitleChannel(part, id, QStringLiteral("movie")));
    }
    return payload;
}

}  // namespace tavix
