#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/state/providers.h"
#include "core/catalogue/category_batch_limit.h"
#include "core/catalogue/category_with_channels.h"
#include "models/channel.h"

namespace tavix {

// The live auto-merge switch: true unless the preference "live_auto_merge"
// holds exactly "false". Read once per run.
extern const Provider<bool> liveAutoMergeProvider;
// Categories per source that the catalogue of a type (the key) loads.
extern const Family<QString, NotifierProvider<CategoryBatchLimitNotifier>> categoryBatchLimitProvider;

// The category rows of each type for the current profile, from the local
// catalogue only: hidden categories and channels left out, custom order
// applied. The live one carries guide data only while auto-merge is off
// (the merged catalogue hydrates after merging).
extern const Provider<QList<CategoryWithChannels>> moviesCatalogueProvider;
extern const Provider<QList<CategoryWithChannels>> seriesCatalogueProvider;
extern const Provider<QList<CategoryWithChannels>> liveCatalogueProvider;
// Always empty; writers invalidate it together with the three above.
extern const Provider<QList<CategoryWithChannels>> catalogueProvider;

// The home feed's rows: newest films and series, one per TMDB title.
extern const Provider<QList<Channel>> recentlyAddedMoviesProvider;
extern const Provider<QList<Channel>> recentlyAddedSeriesProvider;
extern const Provider<QList<Channel>> newContentProvider;

// The ids of every source of the current profile at hand, in list order.
QCoro::Task<QStringList> profileSourceIds(ProviderContainer& container);

// What hiding or showing categories recomputes, in order.
void invalidateAfterHiddenCategoriesChange(ProviderContainer& container);
// What saving or resetting a custom order recomputes, in order.
void invalidateAfterCategoryOrderChange(ProviderContainer& container);

}  // namespace tavix
