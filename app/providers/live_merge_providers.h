#pragma once

#include <QList>
#include <QStringList>

#include "base/state/providers.h"
#include "core/catalogue/category_with_channels.h"

namespace tavix {

// The live catalogue, with categories whose cleaned names match merged into
// one while live auto-merge is on; what the live view and the guide show.
extern const Provider<QList<CategoryWithChannels>> mergedLiveCatalogueProvider;
// The ids of the current profile's sources, in list order; follows the
// profile and its source list.
extern const Provider<QStringList> profileLiveSourceIdsProvider;

}  // namespace tavix
