/*
 * Defines the two live notifier holders; each builds its notifier without reading any other
 * holder.
 */
#include "providers/live_tv_providers.h"

namespace tavix {

const NotifierProvider<LiveTvNotifier> liveTvStateProvider("liveTvStateProvider", [](Ref&) {
    return std::make_unique<LiveTvNotifier>();
});

const NotifierProvider<LiveBrowseNotifier> liveBrowseProvider("liveBrowseProvider", [](Ref&) {
    return std::make_unique<LiveBrowseNotifier>();
});

}  // namespace tavix
