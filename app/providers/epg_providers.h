#pragma once

#include <QStringList>
#include <memory>

#include "base/state/providers.h"
#include "core/epg/local_epg_refresh_service.h"

namespace tavix {

// The one programme-guide refresher of the run. Guides are fetched with the
// provider client (no backend token, no backend health); the guide address
// of a source is its `epg_url` in the current profile's source list, and a
// finished refresh recomputes the live catalogues.
extern const ValueProvider<std::shared_ptr<LocalEpgRefreshService>> localEpgRefreshServiceProvider;

// The catalogue holders a finished guide refresh reloads, by name.
QStringList holdersReloadedAfterGuideRefresh();

}  // namespace tavix
