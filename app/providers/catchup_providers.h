#pragma once

#include <QList>
#include <QString>
#include <tuple>

#include "base/state/providers.h"
#include "core/catchup/catchup_programs_result.h"
#include "models/channel.h"

namespace tavix {

// Every local live channel of the profile's sources with the archive flag
// set, except the hidden ones, by source order. Lives for the run, follows
// the hidden channels, recomputed at sign-out.
extern const Provider<QList<Channel>> catchupChannelsProvider;

// One member per profile and channel: a channel id alone would hand one
// profile's list (and its account's catch-up addresses) to another.
struct CatchupProgramsKey {
    QString profileId;
    QString channelId;

    bool operator<(const CatchupProgramsKey& other) const {
        return std::tie(profileId, channelId) < std::tie(other.profileId, other.channelId);
    }
};

// The replayable programmes of one local live channel for one profile.
// Computed once; only an invalidation (the sheet's retry, sign-out)
// computes it again, so the window does not move on by itself.
extern const Family<CatchupProgramsKey, Provider<CatchupProgramsResult>> catchupProgramsProvider;

}  // namespace tavix
