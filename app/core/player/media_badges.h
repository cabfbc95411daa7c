#pragma once

#include <QStringList>
#include <optional>

#include "core/player/player_tracks.h"

namespace tavix {

// The short badges next to the title: resolution, audio layout and sample
// rate, each at most once. The two track arguments do not change the result.
QStringList buildUnifiedPlayerMediaInfo(const UnifiedAudioParams& audioParams,
                                        const std::optional<UnifiedAudioTrack>& audioTrack,
                                        std::optional<int> height,
                                        const std::optional<UnifiedVideoTrack>& videoTrack,
                                        std::optional<int> width);

}  // namespace tavix
