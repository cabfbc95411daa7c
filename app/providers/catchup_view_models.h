#pragma once

#include <QObject>
#include <QString>

#include "base/state/providers.h"
#include "core/catchup/catchup_programs_sheet_model.h"
#include "core/catchup/replay_channels_model.h"

namespace tavix {

// The replay sheet of `channel` over the current profile's member of
// catchupProgramsProvider; it follows the profile and the member.
CatchupProgramsSheetModel* makeCatchupProgramsSheetModel(
    ProviderContainer& container, Channel channel, const QString& language,
    std::function<void(QString address, QVariant extra)> push, QObject* parent);

// The Replay view of the live tab over the live catalogue and the live page
// holders of its categories.
ReplayChannelsModel* makeReplayChannelsModel(ProviderContainer& container, const QString& language,
                                             QObject* parent);

}  // namespace tavix
