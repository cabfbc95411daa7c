#pragma once

#include <vector>

#include "data/local/tables/local_epg_programs_companion.h"

namespace tavix {

// A whole guide read at once: its programme rows in document order, the
// number of channel elements and the number of rows.
struct XmltvParsedEpg {
    std::vector<LocalEpgProgramsCompanion> programs;
    qint64 channelCount = 0;
    qint64 programmeCount = 0;
};

}  // namespace tavix
