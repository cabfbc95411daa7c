#pragma once

#include <QString>

#include "base/state/providers.h"

namespace tavix {

// Asks every active source's guide of the current profile to refresh,
// without waiting; failures reach only the debug console, under `tag`.
void kickActiveGuideRefresh(ProviderContainer& container, const QString& tag);

// The live lists both live surfaces read come again: the live catalogue,
// the merged one, and every merged live category page.
void invalidateLiveLists(ProviderContainer& container);

// Everything the live catalogue view shows comes again: the live lists and
// every plain live category page.
void invalidateLiveCatalogueHolders(ProviderContainer& container);

}  // namespace tavix
