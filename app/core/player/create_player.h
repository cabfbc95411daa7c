#pragma once

#include <memory>

#include "core/player/unified_player.h"

namespace tavix {

// The only way the rest of the system obtains a player: a new MpvPlayer.
std::unique_ptr<UnifiedPlayer> createPlayer();

}  // namespace tavix
