#pragma once

#include <functional>
#include <memory>

#include "base/state/providers.h"
#include "core/player/player_session.h"

namespace tavix {

// Makes the engine of each player page; tests put a fake engine here.
using PlayerFactory = std::function<std::unique_ptr<UnifiedPlayer>()>;
extern const ValueProvider<PlayerFactory> playerFactoryProvider;

// What a player page reaches, read from the container at each use. The page
// sets how it leaves (popRoute) and how its window goes full screen.
PlayerSession::Dependencies playerSessionDependencies(ProviderContainer& container);

}  // namespace tavix
