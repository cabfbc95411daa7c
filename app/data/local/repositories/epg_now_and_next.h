#pragma once

#include <optional>

#include "data/local/tables/local_epg_program.h"

namespace tavix {

// The programme on air at an instant and the one after it, either may be absent.
struct EpgNowAndNext {
    std::optional<LocalEpgProgram> now;
    std::optional<LocalEpgProgram> next;

    bool operator==(const EpgNowAndNext&) const = default;
};

}  // namespace tavix
