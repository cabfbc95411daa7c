#pragma once

#include <memory>

#include "base/state/providers.h"
#include "core/detail/series_play_choice.h"

namespace tavix {

// The resume pointers the series buttons sent this run, shared by every
// detail page; sign-out starts a new, empty memory.
extern const ValueProvider<std::shared_ptr<ResumePointerMemory>> resumePointerMemoryProvider;

}  // namespace tavix
