#pragma once

#include <vector>

#include "models/catchup_program.h"

namespace tavix {

// What one live channel can replay, newest start first; empty when nothing.
struct CatchupProgramsResult {
    std::vector<CatchupProgram> programs;
};

}  // namespace tavix
