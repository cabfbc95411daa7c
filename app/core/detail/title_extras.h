#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>
#include <tuple>

#include "core/detail/detail_key.h"
#include "models/cast_member.h"
#include "models/channel.h"
#include "models/tmdb_video.h"

namespace tavix {

// The collection a film belongs to, its parts as titles without a local copy.
struct CollectionPayload {
    qint64 id = 0;
    QString name;
    QList<Channel> parts;
};

// The keys of a title's videos, in the interface language.
struct VideosParams {
    QString channelId;
    QString language;

    bool operator==(const VideosParams&) const = default;
    bool operator<(const VideosParams& other) const {
        return std::tie(channelId, language) < std::tie(other.channelId, other.language);
    }
};

struct DetailVideosParams {
    DetailKey key;
    QString language;

    bool operator==(const DetailVideosParams&) const = default;
    bool operator<(const DetailVideosParams& other) const {
        return std::tie(key, language) < std::tie(other.key, other.language);
    }
};

// The credits reply: the directors, then the cast without the directors.
// Throws JsonReadError for a reply without "cast" or with a wrong type.
QList<CastMember> creditsFromReply(const QJsonValue& reply);
// The videos reply's "videos", in order. Throws JsonReadError.
QList<TmdbVideo> videosFromReply(const QJsonValue& reply);

// A similar title or collection part (an item with "tmdb_id", titles,
// posters, "year" and "rating") as a title without a local copy; `type`
// stands in when the item names none. Texts and numbers are read strictly
// (JsonReadError).
Channel similarTitleChannel(const QJsonObject& item, qint64 tmdbId, const QString& type);
// The titles of a non-empty "similar_items"; none when the list is absent or
// empty (the "similar" ids are then used).
std::optional<QList<Channel>> similarItemsOf(const QJsonObject& detail, const QString& keyType);
// The positive ids of "similar", in order. Throws JsonReadError for an
// element that is neither a number nor null.
QList<qint64> similarIdsOf(const QJsonObject& detail);
// "collection": none when absent or null; JsonReadError when not an object.
std::optional<CollectionPayload> collectionOf(const QJsonObject& detail);

}  // namespace tavix
