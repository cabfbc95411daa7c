/*
 * Splits stored favourites by type and turns them, joined with the synthesised channels, into the
 * sorted rows of the home feed. favoritesByType makes the groups that homeFavoritesByType takes
 * in; there listed channels come before synthesised ones, and that order settles ties in the sort.
 */
#include "core/favorites/favorite_rows.h"

#include <algorithm>

namespace tavix {

namespace {

QList<Channel> sortedByPosition(QList<Channel> channels) {
    // The sort must be stable: channels that compare equal, such as two without a position, keep
    // their incoming order.
    std::stable_sort(channels.begin(), channels.end(), favoritePositionLess);
    return channels;
}

QList<Channel> ofType(const QList<Channel>& channels, const QString& type) {
    QList<Channel> matching;
    for (const Channel& channel : channels) {
        if (channel.type() == type)
            matching.append(channel);
    }
    return matching;
}

}  // namespace

bool favoritePositionLess(const Channel& a, const Channel& b) {
    const bool aPlaceholder = a.isComingSoon();
    const bool bPlaceholder = b.isComingSoon();
    // This test outranks positions: a placeholder at -5 still sorts after a playable channel at 3.
    if (aPlaceholder != bPlaceholder)
        return bPlaceholder;
    const auto& pa = a.favoritePosition();
    const auto& pb = b.favoritePosition();
    if (pa && pb)
        return *pa < *pb;
    return pa.has_value() && !pb.has_value();
}

FavoritesByType favoritesByType(const QList<Channel>& listed, const QSet<QString>& shadowedLiveIds) {
    FavoritesByType byType;
    for (const Channel& channel : listed) {
        // Types other than movie and series fall through to the live list; the shadow check
        // applies only to live channels.
        if (channel.type() == QLatin1String("movie"))
            byType.movies.append(channel);
        else if (channel.type() == QLatin1String("series"))
            byType.series.append(channel);
        else if (!(channel.isLive() && shadowedLiveIds.contains(channel.id())))
            byType.live.append(channel);
    }
    return byType;
}

HomeFavoritesByType homeFavoritesByType(const FavoritesByType& byType, const QList<Channel>& synthesized) {
    HomeFavoritesByType rows;
    rows.movies = sortedByPosition(byType.movies + ofType(synthesized, QStringLiteral("movie")));
    rows.series = sortedByPosition(byType.series + ofType(synthesized, QStringLiteral("series")));
    QList<Channel> live;
    QSet<QString> seen;
    // Listed channels are walked first, so one wins over a synthesised channel with the same id.
    for (const Channel& channel : byType.live + ofType(synthesized, QStringLiteral("live"))) {
        if (seen.contains(channel.id()))
            continue;
        seen.insert(channel.id());
        live.append(channel);
    }
    rows.live = sortedByPosition(live);
    return rows;
}

}  // namespace tavix
