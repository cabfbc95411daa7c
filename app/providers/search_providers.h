#pragma once

#include <QString>
#include <optional>

#include "base/state/providers.h"
#include "core/search/recent_searches_notifier.h"
#include "core/search/search_notifier.h"

namespace tavix {

// The id of the current profile at hand (empty before the first); tells its
// watchers only when the id itself changes, not on every reload.
extern const ValueProvider<QString> currentProfileIdKeyProvider;

// The search page's holder for the whole run (the last search is still there
// when the page opens again). It starts afresh, dropping the running search,
// when the hidden channels or the current profile change, and at sign-out.
extern const NotifierProvider<SearchNotifier> searchProvider;

// The recent searches of the profile last loaded, for the whole run.
extern const NotifierProvider<RecentSearchesNotifier> recentSearchesProvider;

}  // namespace tavix
