#pragma once

#include <QList>
#include <QSet>

#include "models/channel.h"

namespace tavix {

// The favourites stored as channels, by type, in list order.
struct FavoritesByType {
    QList<Channel> movies;
    QList<Channel> series;
    QList<Channel> live;
};

// The favourite rows of the home feed, each in display order.
struct HomeFavoritesByType {
    QList<Channel> movies;
    QList<Channel> series;
    QList<Channel> live;
};

// Listed channels by type; live ones a group entry stands for are left out.
FavoritesByType favoritesByType(const QList<Channel>& listed, const QSet<QString>& shadowedLiveIds);

// Listed and synthesised channels per type, by favourite position (the live
// row keeps the first channel of each id).
HomeFavoritesByType homeFavoritesByType(const FavoritesByType& byType, const QList<Channel>& synthesized);

// Placeholders without a local copy last; then smaller positions first, a
// channel with a position before one without.
bool favoritePositionLess(const Channel& a, const Channel& b);

}  // namespace tavix
