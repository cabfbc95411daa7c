#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

#include "base/state/providers.h"
#include "core/catalogue/hidden_category_actions.h"
#include "core/catalogue/hidden_category_info.h"

namespace tavix {

// The current profile's hidden categories from the backend; any failure
// gives the empty list (nothing hidden). Lives for the run.
extern const Provider<QList<HiddenCategoryInfo>> hiddenCategoriesProvider;
extern const Provider<QSet<QString>> hiddenCategoryIdsProvider;
extern const Provider<QSet<QString>> hiddenCategoryNamesProvider;
// Local category ids of the entries that name their local category and source.
extern const Provider<QSet<QString>> hiddenCategoryLocalIdsProvider;
// Every local channel linked to a hidden local category.
extern const Provider<QSet<QString>> hiddenChannelIdsProvider;
// The hidden channel set at hand (the previous one while it reloads, empty
// before the first); tells its watchers only when the set itself changes.
extern const ValueProvider<QSet<QString>> knownHiddenChannelIdsProvider;
// Every category of the profile's active sources, one per source, type and
// name, for the hide and show pickers.
extern const Provider<QList<CategorySummary>> allCategoriesProvider;
extern const ValueProvider<std::shared_ptr<HiddenCategoryActions>> hiddenCategoryActionsProvider;

}  // namespace tavix
