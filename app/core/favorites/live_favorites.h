#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/favorites/favorites_list.h"
#include "models/channel.h"

namespace tavix {

// The live favourites as one list: the favourites list's live channels that
// no source-reference favourite covers (`shadowedIds`), then the live
// channels made from virtual favourites that are not listed yet; each id
// once, at its first place.
QList<Channel> displayedLiveFavorites(const QList<Channel>& favorites, const QList<Channel>& synthesized,
                                      const QSet<QString>& shadowedIds);

// What saving a new order of the live favourites sends: favourite ids when
// every channel of the order has one, else the channel ids of the whole
// order (the backend then matches what it can).
struct FavoritesReorderRequest {
    bool byFavoriteId = false;
    QStringList ids;

    bool operator==(const FavoritesReorderRequest&) const = default;
};

// The order to save for the user's `liveOrder`: the live channels as moved,
// then the profile's other favourites (which the live view does not show but
// a reorder must keep), with "coming_soon_" placeholders last. `current` is
// the favourites list as last loaded (none when it has no value).
FavoritesReorderRequest liveFavoritesReorderRequest(const QList<Channel>& liveOrder,
                                                    const std::optional<FavoritesList>& current);

}  // namespace tavix
