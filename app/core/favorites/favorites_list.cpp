/*
 * Answers whether something is a favourite and computes the changed list after a tap, without
 * altering the list passed in. Films and series with a TMDB id are matched by that id and type;
 * other channels by channel id or by source id plus a local reference from channelSourceLocalRef.
 * Adding and removing choose between these identities with the same isTmdbTitle test. The with...
 * functions build on FavoritesList::copyWith, and toggleFavoriteBody expresses the same identities
 * as the request for the backend.
 */
#include "core/favorites/favorites_list.h"

#include <algorithm>

namespace tavix {

namespace {

bool isFilmOrSeries(const QString& type) {
    return type == QLatin1String("movie") || type == QLatin1String("series");
}

QString optimisticId(const QDateTime& now) {
    // The clock gives milliseconds, so the last three digits are zero: 5 ms after the epoch
    // becomes "optimistic:5000". The prefix sets these provisional ids apart.
    return QStringLiteral("optimistic:") + QString::number(now.toMSecsSinceEpoch() * 1000);
}

bool nonEmpty(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// A missing source id or reference compares as empty. hasSourceRefFavorite passes a non-empty
// source id, so a record without a source cannot match there.
bool sameSourceRef(const VirtualFavorite& favorite, const QString& sourceId, const QString& ref) {
    return favorite.sourceId().value_or(QString()) == sourceId &&
           favorite.sourceLocalRef().value_or(QString()) == ref;
}

}  // namespace

// The virtual favourites are always replaced, the channels only when given. The id map is carried
// over unchanged, even when channels are removed.
FavoritesList FavoritesList::copyWith(QList<VirtualFavorite> virtuals,
                                      std::optional<QList<Channel>> newChannels) const {
    FavoritesList copy;
    copy.channels = newChannels ? std::move(*newChannels) : channels;
    copy.virtualFavorites = std::move(virtuals);
    copy.favoriteIdByChannelId = favoriteIdByChannelId;
    return copy;
}

std::optional<QString> channelSourceLocalRef(const Channel& channel) {
    if (channel.sourceId().isEmpty())
        return std::nullopt;
    // The order of preference below must stay stable, since stored references are compared with
    // this result as plain text. With Xtream id 42 and guide id "news.1", a live channel yields
    // "42" and a film "news.1".
    const std::optional<QString> xtream =
        channel.xtreamId() ? std::optional<QString>(QString::number(*channel.xtreamId())) : std::nullopt;
    const std::optional<QString> stream =
        channel.streamUrl().isEmpty() ? std::nullopt : std::optional<QString>(channel.streamUrl());
    const std::optional<QString> tvg = nonEmpty(channel.tvgId()) ? channel.tvgId() : std::nullopt;
    if (channel.isLive()) {
        if (xtream)
            return xtream;
        return stream ? stream : tvg;
    }
    if (tvg)
        return tvg;
    return xtream ? xtream : stream;
}

// Unlike channelSourceLocalRef this neither looks at the type nor requires a source id, and it
// returns every reference present instead of the preferred one.
QStringList channelRefCandidates(const Channel& channel) {
    QStringList candidates;
    if (channel.xtreamId())
        candidates << QString::number(*channel.xtreamId());
    if (!channel.streamUrl().isEmpty())
        candidates << channel.streamUrl();
    if (nonEmpty(channel.tvgId()))
        candidates << *channel.tvgId();
    return candidates;
}

qint64 nextFavoritePosition(const FavoritesList& list) {
    // Starting from 0 keeps the result negative: positions 4 and -2 give -3, while a lone 5 or an
    // empty list gives -1.
    qint64 smallest = 0;
    for (const Channel& channel : list.channels) {
        if (channel.favoritePosition())
            smallest = std::min(smallest, *channel.favoritePosition());
    }
    for (const VirtualFavorite& favorite : list.virtualFavorites)
        smallest = std::min(smallest, favorite.position());
    return smallest - 1;
}

bool isTmdbTitle(const Channel& channel) {
    // A missing id reads as 0 and so fails the test together with a stored 0.
    return isFilmOrSeries(channel.type()) && channel.tmdbId().value_or(0) > 0;
}

bool hasSourceRefFavorite(const QList<VirtualFavorite>& virtuals, const Channel& channel) {
    const std::optional<QString> ref = channelSourceLocalRef(channel);
    if (!ref)
        return false;
    return std::any_of(virtuals.cbegin(), virtuals.cend(), [&](const VirtualFavorite& favorite) {
        return sameSourceRef(favorite, channel.sourceId(), *ref);
    });
}

bool isTmdbFavorite(const FavoritesList& list, qint64 tmdbId, const QString& contentType) {
    // An unset TMDB id compares unequal to any number, so channels without one do not match. The
    // type must agree as well, as a film and a series may share a number.
    const bool listed = std::any_of(
        list.channels.cbegin(), list.channels.cend(),
        [&](const Channel& channel) { return channel.tmdbId() == tmdbId && channel.type() == contentType; });
    return listed ||
           std::any_of(list.virtualFavorites.cbegin(), list.virtualFavorites.cend(),
                       [&](const VirtualFavorite& favorite) {
                           return favorite.tmdbId() == tmdbId && favorite.contentType() == contentType;
                       });
}

bool isChannelFavorite(const FavoritesList& list, const Channel& channel) {
    // The three identities are tried in turn and one match is enough. A film not found by TMDB id
    // can still be a favourite through its channel id or source reference.
    if (isFilmOrSeries(channel.type()) && channel.tmdbId() &&
        isTmdbFavorite(list, *channel.tmdbId(), channel.type()))
        return true;
    const bool listed =
        std::any_of(list.channels.cbegin(), list.channels.cend(),
                    [&](const Channel& listedChannel) { return listedChannel.id() == channel.id(); });
    return listed || hasSourceRefFavorite(list.virtualFavorites, channel);
}

bool canToggleViaServer(const Channel& channel) {
    return isTmdbTitle(channel) || channelSourceLocalRef(channel).has_value();
}

QJsonObject toggleFavoriteBody(const Channel& channel) {
    QJsonObject body;
    // The two identities do not exclude each other: a film with a TMDB id and a source reference
    // sends all four fields. The body is empty exactly when canToggleViaServer is false.
    if (isTmdbTitle(channel)) {
        body.insert(QStringLiteral("tmdb_id"), *channel.tmdbId());
        body.insert(QStringLiteral("content_type"), channel.type());
    }
    const std::optional<QString> ref = channelSourceLocalRef(channel);
    if (!channel.sourceId().isEmpty() && ref) {
        body.insert(QStringLiteral("source_id"), channel.sourceId());
        body.insert(QStringLiteral("source_local_ref"), *ref);
    }
    return body;
}

FavoritesList withTmdbFavoriteAdded(const FavoritesList& list, qint64 tmdbId, const QString& contentType,
                                    const QDateTime& now) {
    // Adding a title that is already a favourite changes nothing, so a repeated tap makes no
    // second record.
    if (isTmdbFavorite(list, tmdbId, contentType))
        return list;
    QList<VirtualFavorite> virtuals = list.virtualFavorites;
    // Prepending puts the record first in list order, and the new lowest position puts it first
    // wherever positions are sorted.
    virtuals.prepend(VirtualFavorite(optimisticId(now), tmdbId, contentType, std::nullopt, std::nullopt,
                                     nextFavoritePosition(list)));
    return list.copyWith(virtuals);
}

FavoritesList withChannelFavoriteAdded(const FavoritesList& list, const Channel& channel,
                                       const QDateTime& now) {
    // TMDB titles are recorded by that identity alone, even when they also have a source
    // reference.
    if (isTmdbTitle(channel))
        return withTmdbFavoriteAdded(list, *channel.tmdbId(), channel.type(), now);
    const std::optional<QString> ref = channelSourceLocalRef(channel);
    const bool listed =
        std::any_of(list.channels.cbegin(), list.channels.cend(),
                    [&](const Channel& listedChannel) { return listedChannel.id() == channel.id(); });
    // Without a reference there is nothing to store the favourite under, so the list comes back
    // unchanged, just as for an existing favourite.
    if (listed || !ref || hasSourceRefFavorite(list.virtualFavorites, channel))
        return list;
    QList<VirtualFavorite> virtuals = list.virtualFavorites;
    // This record is identified by source and reference alone; TMDB id 0 lies below what
    // isTmdbTitle accepts.
    virtuals.prepend(VirtualFavorite(optimisticId(now), 0, QString(), channel.sourceId(), *ref,
                                     nextFavoritePosition(list)));
    return list.copyWith(virtuals);
}

FavoritesList withTmdbFavoriteRemoved(const FavoritesList& list, qint64 tmdbId, const QString& contentType) {
    // The title may be stored as a channel, as a virtual favourite or as several copies of either,
    // so every match is removed from both lists.
    QList<Channel> channels = list.channels;
    channels.removeIf(
        [&](const Channel& channel) { return channel.tmdbId() == tmdbId && channel.type() == contentType; });
    QList<VirtualFavorite> virtuals = list.virtualFavorites;
    virtuals.removeIf([&](const VirtualFavorite& favorite) {
        return favorite.tmdbId() == tmdbId && favorite.contentType() == contentType;
    });
    return list.copyWith(virtuals, channels);
}

FavoritesList withChannelFavoriteRemoved(const FavoritesList& list, const Channel& channel) {
    if (isTmdbTitle(channel))
        return withTmdbFavoriteRemoved(list, *channel.tmdbId(), channel.type());
    QList<Channel> channels = list.channels;
    channels.removeIf([&](const Channel& listedChannel) { return listedChannel.id() == channel.id(); });
    // The channel is removed by id first, then any record of its source reference from that
    // intermediate list. Without a reference the first step is the whole change.
    const FavoritesList without = list.copyWith(list.virtualFavorites, channels);
    const std::optional<QString> ref = channelSourceLocalRef(channel);
    return ref ? withSourceRefRemoved(without, channel.sourceId(), *ref) : without;
}

FavoritesList withSourceRefRemoved(const FavoritesList& list, const QString& sourceId, const QString& ref) {
    QList<VirtualFavorite> virtuals = list.virtualFavorites;
    virtuals.removeIf(
        [&](const VirtualFavorite& favorite) { return sameSourceRef(favorite, sourceId, ref); });
    return list.copyWith(virtuals);
}

}  // namespace tavix
