/*
 * Works out which live favourites are shown and what is sent when the user saves a new order. The
 * display side filters and joins two channel lists. The saving side completes the user's order
 * with the profile's other channels, then looks up a favourite id for each entry through several
 * links in turn. Whether that lookup succeeds for the whole order decides which kind of id the
 * request carries. Nothing is kept between calls.
 */
#include "core/favorites/live_favorites.h"

#include <QHash>
#include <algorithm>

namespace tavix {

namespace {

const QLatin1String kLiveType("live");

bool isMovieOrSeries(const QString& type) {
    return type == QLatin1String("movie") || type == QLatin1String("series");
}

// The favourites the backend stores by identity, indexed the way a channel
// can be matched to them; a later favourite with the same key wins.
struct VirtualFavoriteIndexes {
    QHash<QString, QString> bySourceRef;
    QHash<QString, QString> byTmdb;

    explicit VirtualFavoriteIndexes(const QList<VirtualFavorite>& favorites) {
        for (const VirtualFavorite& favorite : favorites) {
            const QString sourceId = favorite.sourceId().value_or(QString());
            const QString ref = favorite.sourceLocalRef().value_or(QString());
            // A key has the form "src1|news1", so a favourite without a source or without a
            // reference gets no entry here.
            if (!sourceId.isEmpty() && !ref.isEmpty())
                bySourceRef.insert(sourceId + QLatin1Char('|') + ref, favorite.id());
            // TMDB numbers movies and series separately, so the type is part of the key:
            // "603|movie" and "603|series" are different titles.
            if (favorite.tmdbId() >= 1 && isMovieOrSeries(favorite.contentType()))
                byTmdb.insert(QString::number(favorite.tmdbId()) + QLatin1Char('|') + favorite.contentType(),
                              favorite.id());
        }
    }
};

// Tries the loaded list's own mapping first, then the id the channel carries, then the TMDB key,
// then the source references; the first hit wins. An empty id counts as no hit, so the search goes
// on. `current` may be null, which skips just the first step.
std::optional<QString> favoriteIdOf(const Channel& channel, const FavoritesList* current,
                                    const VirtualFavoriteIndexes& indexes) {
    if (current) {
        const QString listed = current->favoriteIdByChannelId.value(channel.id());
        if (!listed.isEmpty())
            return listed;
    }
    if (channel.virtualFavoriteId() && !channel.virtualFavoriteId()->isEmpty())
        return channel.virtualFavoriteId();
    if (channel.tmdbId() && isMovieOrSeries(channel.type())) {
        const auto found =
            indexes.byTmdb.constFind(QString::number(*channel.tmdbId()) + QLatin1Char('|') + channel.type());
        if (found != indexes.byTmdb.constEnd())
            return *found;
    }
    if (channel.sourceId().isEmpty())
        return std::nullopt;
    // The order matters when several references match different favourites: the guide id is tried
    // first, then the Xtream id, then the stream address.
    QStringList refs;
    if (channel.tvgId() && !channel.tvgId()->isEmpty())
        refs.append(*channel.tvgId());
    if (channel.xtreamId())
        refs.append(QString::number(*channel.xtreamId()));
    if (!channel.streamUrl().isEmpty())
        refs.append(channel.streamUrl());
    for (const QString& ref : refs) {
        const auto found = indexes.bySourceRef.constFind(channel.sourceId() + QLatin1Char('|') + ref);
        if (found != indexes.bySourceRef.constEnd())
            return *found;
    }
    return std::nullopt;
}

}  // namespace

QList<Channel> displayedLiveFavorites(const QList<Channel>& favorites, const QList<Channel>& synthesized,
                                      const QSet<QString>& shadowedIds) {
    QList<Channel> list;
    QSet<QString> seen;
    for (const Channel& channel : favorites) {
        if (channel.type() != kLiveType || shadowedIds.contains(channel.id()) || seen.contains(channel.id()))
            continue;
        seen.insert(channel.id());
        list.append(channel);
    }
    // `shadowedIds` is not applied here: an id hidden from the first list can still appear through
    // its synthesized channel.
    for (const Channel& channel : synthesized) {
        if (channel.type() != kLiveType || seen.contains(channel.id()))
            continue;
        seen.insert(channel.id());
        list.append(channel);
    }
    return list;
}

FavoritesReorderRequest liveFavoritesReorderRequest(const QList<Channel>& liveOrder,
                                                    const std::optional<FavoritesList>& current) {
    QList<Channel> order = liveOrder;
    if (current) {
        for (const Channel& channel : current->channels) {
            if (channel.type() != kLiveType)
                order.append(channel);
        }
    }
    // The partition must be stable, as the order is the very thing being saved: A, coming_soon_5,
    // B becomes A, B, coming_soon_5.
    std::stable_partition(order.begin(), order.end(), [](const Channel& channel) {
        return !channel.id().startsWith(QLatin1String("coming_soon_"));
    });

    const VirtualFavoriteIndexes indexes(current ? current->virtualFavorites : QList<VirtualFavorite>());
    const FavoritesList* list = current ? &*current : nullptr;
    QStringList favoriteIds;
    QStringList channelIds;
    bool everyResolved = true;
    // Both id lists are filled in one pass, because one channel without a favourite id makes the
    // whole request fall back to channel ids. The two kinds are not mixed, and an empty order
    // yields an empty request by favourite id.
    for (const Channel& channel : order) {
        channelIds.append(channel.id());
        if (const std::optional<QString> id = favoriteIdOf(channel, list, indexes))
            favoriteIds.append(*id);
        else
            everyResolved = false;
    }
    if (everyResolved)
        return FavoritesReorderRequest{true, favoriteIds};
    return FavoritesReorderRequest{false, channelIds};
}

}  // namespace tavix
