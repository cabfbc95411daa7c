#pragma once

#include <QObject>
#include <QString>

#include "base/state/providers.h"
#include "core/live/live_catalogue_view_model.h"
#include "core/live/live_favorites_feed_model.h"

namespace tavix {

// The Live mode of the live tab over the merged live catalogue, the live
// selection of the run, the live page holders, the sources' sync state and
// the favourites; it reads them again on every change.
LiveCatalogueViewModel* makeLiveCatalogueViewModel(ProviderContainer& container, bool active,
                                                   const QString& language, QObject* parent);

// The live favourites feed over the favourites holders.
LiveFavoritesFeedModel* makeLiveFavoritesFeedModel(ProviderContainer& container, const QString& language,
                                                   QObject* parent);

}  // namespace tavix
