#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/catalogue/category_with_channels.h"
#include "models/channel.h"

namespace tavix {

// The sidebar's live favourites pseudo-category.
inline constexpr auto kLiveFavoritesId = "__live_favorites__";

// Where the guide's rows come from for the selected category.
struct GuideChannelSource {
    bool favorites = false;
    // The category record; none for the favourites.
    std::optional<CategoryWithChannels> category;
    // Two or more member categories.
    bool merged = false;
    // The merged page holder's key (members sorted, joined by ","); empty
    // when not merged.
    QString mergeKey;
    // Limits the quality variants to one category; none for the favourites
    // and for a merged category.
    std::optional<QString> liveCategoryId;
};

// The selected id after checking it against the list: a missing or stale
// id becomes the first category's; the favourites id always stays. Empty
// only for an empty list without a selection.
QString resolveGuideCategory(const QList<CategoryWithChannels>& categories, const QString& selectedId);

// The source of the rows for an already resolved selected id.
GuideChannelSource guideChannelSourceOf(const QList<CategoryWithChannels>& categories,
                                        const QString& selectedId);

// The live favourites category's rows: the live favourites not covered by a
// virtual favourite, then the live virtual favourites, each id once, ordered
// by favourite position (positionless ones last, in their order).
QList<Channel> buildLiveFavorites(const QList<Channel>& favorites, const QList<Channel>& virtualFavorites,
                                  const QSet<QString>& shadowedIds);

}  // namespace tavix
