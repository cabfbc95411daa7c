#pragma once

#include <QList>
#include <QSet>

#include "base/state/providers.h"
#include "core/favorites/favorite_rows.h"
#include "core/favorites/favorite_synthesis.h"

namespace tavix {

// The virtual and live favourites as channels; recomputed on every change of
// the favourites (optimistic ones included), the hidden channels, the live
// merge setting and, while merging, the profile's live sources.
extern const Provider<FavoriteSynthesis> synthesizedVirtualFavoritesAsyncProvider;
// The channels and covered legacy live ids of the current synthesis; empty
// while none is there.
extern const ValueProvider<QList<Channel>> synthesizedVirtualFavoritesProvider;
extern const ValueProvider<QSet<QString>> shadowedLiveFavoriteIdsProvider;

extern const ValueProvider<FavoritesByType> favoritesByTypeProvider;
extern const ValueProvider<HomeFavoritesByType> homeFavoritesByTypeProvider;

inline constexpr std::chrono::seconds kFavoriteDetailReceiveTimeout{8};

}  // namespace tavix
