#pragma once

#include <QVariantMap>
#include <optional>

#include "models/catchup_program.h"

namespace tavix {

// The player's arguments for a replay. They hold the catch-up address, and
// with it the panel account: they go to the player route only, never to a
// log or a breadcrumb.
class CatchupLaunch {
public:
    // Whole seconds from start to end; below one second the whole minutes
    // times 60.
    static qint64 expectedDurationSeconds(const CatchupProgram& programme);
    // "streamUrl", "title", "isLive" (false) and "expectedDurationSeconds";
    // none without a programme.
    static std::optional<QVariantMap> nextProgramExtra(const CatchupProgram* following);
    // The programme's map with "nextEpisode" the following one's, left out
    // when nothing follows.
    static QVariantMap launchMap(const CatchupProgram& programme, const CatchupProgram* following);
};

}  // namespace tavix
