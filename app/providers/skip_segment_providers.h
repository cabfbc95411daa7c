#pragma once

#include "base/state/providers.h"
#include "core/player/skip_segments.h"

namespace tavix {

// The skip ranges of one episode. Kept for the whole run, also without
// listeners, so an episode is asked for at most once; a replaced backend
// client asks again. Never in an error state: failures give the empty value.
extern const Family<SkipSegmentsKey, Provider<SkipSegments>> skipSegmentsProvider;

}  // namespace tavix
