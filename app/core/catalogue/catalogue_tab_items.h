#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/catalogue/browse_filter.h"
#include "core/catalogue/category_with_channels.h"
#include "core/history/watch_history_item.h"

namespace tavix {

// The most favourites the catalogue tab's favourites row shows.
inline constexpr int kCatalogueFavoritesShown = 20;

// What the category list of a film or series tab is made of.
struct CatalogueTabInputs {
    QString type;
    QList<CategoryWithChannels> categories;
    QList<Channel> popular;
    QList<Channel> favorites;
    // Every continue-watching item; only the tab's type is kept.
    QList<WatchHistoryItem> continueWatching;
    QList<Channel> recommendations;
    int batchLimit = 0;
};

enum class CatalogueTabItemKind {
    popular,
    favorites,
    continueWatching,
    recommendations,
    category,
    sentinel,
    manage
};

struct CatalogueTabItem {
    CatalogueTabItemKind kind = CatalogueTabItemKind::category;
    // The index among the kept categories, for category rows.
    int categoryIndex = -1;
};

// The list in order: the header rows that have content, one row per category
// with channels, the load-more sentinel while as many categories came back
// as the batch allows, and last the button that opens the category
// management sheet. `empty` when no category has a channel: the tab then
// shows its empty state whatever else there is.
struct CatalogueTabList {
    bool empty = true;
    QList<CatalogueTabItem> items;
    QList<CategoryWithChannels> categories;
    QList<WatchHistoryItem> continueWatching;
};

CatalogueTabList catalogueTabList(const CatalogueTabInputs& inputs);

// The filter actions of the tab: genre and platform exclude each other.
// `current` is the type's cached filter; none means the default one.
BrowseFilter filterWithGenre(const std::optional<BrowseFilter>& current, const QString& type,
                             const std::optional<QString>& genre);
// A French display language browses the French platform list, any other the US one.
BrowseFilter filterWithProvider(const std::optional<BrowseFilter>& current, const QString& type,
                                std::optional<qint64> providerId, const QString& languageCode);
// Browse mode: the cached filter holds a genre or a platform.
bool catalogueBrowseMode(const std::optional<BrowseFilter>& cached);

}  // namespace tavix
