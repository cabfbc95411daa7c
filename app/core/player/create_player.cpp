/*
 * Hands the caller sole ownership of a libmpv-backed player as a UnifiedPlayer.
 */
#include "core/player/create_player.h"

#include "core/player/mpv_player.h"

namespace tavix {

std::unique_ptr<UnifiedPlayer> createPlayer() {
    return std::make_unique<MpvPlayer>();
}

}  // namespace tavix
