#pragma once

#include "base/state/providers.h"
#include "core/catalogue/live_zapping_state.h"

namespace tavix {

// The zapping list and position of the live player; live for the run.
extern const NotifierProvider<LiveTvNotifier> liveTvStateProvider;
// The live category chosen in the live catalogue view; live for the run.
extern const NotifierProvider<LiveBrowseNotifier> liveBrowseProvider;

}  // namespace tavix
