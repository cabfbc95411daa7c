#pragma once

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/catchup/catchup_programs_result.h"

namespace tavix {

class Clock;
class LocalChannelRepository;
class LocalEpgRepository;
class XtreamUrlBuilder;

// The replayable past programmes of one local live channel for one profile:
// the local guide's ended programmes inside the channel's window, merged
// with the panel's archive listing (the panel's copy of a programme wins),
// each with its catch-up address. Steps run one after another.
class CatchupProgramsLoader {
public:
    struct Dependencies {
        std::shared_ptr<LocalChannelRepository> channels;
        std::shared_ptr<LocalEpgRepository> guide;
        std::shared_ptr<XtreamUrlBuilder> urls;
        std::shared_ptr<Clock> clock;
    };

    explicit CatchupProgramsLoader(Dependencies deps) : m_deps(std::move(deps)) {}

    // Fails only when the catalogue cannot be read; a missing, non-live or
    // unguided channel, or one without panel access, gives an empty result.
    QCoro::Task<CatchupProgramsResult> load(QString profileId, QString channelId) const;

private:
    Dependencies m_deps;
};

}  // namespace tavix
