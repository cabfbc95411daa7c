#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "models/channel.h"
#include "models/virtual_favorite.h"

namespace tavix {

// The current profile's favourites as the backend lists them: favourites
// stored under a channel id (as channel objects, live ones with their current
// programme), favourites stored by TMDB identity or by source reference, and
// the backend's favourite id of every listed channel that has one. The empty
// list stands for a list not loaded yet.
struct FavoritesList {
    QList<Channel> channels;
    QList<VirtualFavorite> virtualFavorites;
    QHash<QString, QString> favoriteIdByChannelId;

    FavoritesList copyWith(QList<VirtualFavorite> virtuals,
                           std::optional<QList<Channel>> newChannels = std::nullopt) const;
};

// Where a channel sits inside its source: live channels by Xtream stream id,
// then stream address, then guide id; other items by guide id, then Xtream
// id, then stream address. None without a source id or any of these.
std::optional<QString> channelSourceLocalRef(const Channel& channel);
// Every reference a channel may have been stored under: Xtream id, stream
// address, guide id, in that order.
QStringList channelRefCandidates(const Channel& channel);

// One below the smallest position among the listed channels and virtual
// favourites (and 0), so a new favourite sorts first.
qint64 nextFavoritePosition(const FavoritesList& list);

// A film or series with a TMDB id above 0 (the backend matches every copy).
bool isTmdbTitle(const Channel& channel);
bool hasSourceRefFavorite(const QList<VirtualFavorite>& virtuals, const Channel& channel);
bool isTmdbFavorite(const FavoritesList& list, qint64 tmdbId, const QString& contentType);
bool isChannelFavorite(const FavoritesList& list, const Channel& channel);
// The backend can match the channel by TMDB identity or source reference.
bool canToggleViaServer(const Channel& channel);
// TMDB identity and source reference of a channel, each when it has one.
QJsonObject toggleFavoriteBody(const Channel& channel);

// The optimistic changes of a tap; `now` makes the id of a new record.
FavoritesList withTmdbFavoriteAdded(const FavoritesList& list, qint64 tmdbId, const QString& contentType,
                                    const QDateTime& now);
FavoritesList withChannelFavoriteAdded(const FavoritesList& list, const Channel& channel,
                                       const QDateTime& now);
FavoritesList withTmdbFavoriteRemoved(const FavoritesList& list, qint64 tmdbId, const QString& contentType);
FavoritesList withChannelFavoriteRemoved(const FavoritesList& list, const Channel& channel);
FavoritesList withSourceRefRemoved(const FavoritesList& list, const QString& sourceId, const QString& ref);

}  // namespace tavix
