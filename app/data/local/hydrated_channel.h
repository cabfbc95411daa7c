#pragma once

#include "models/channel.h"

namespace tavix {

// One entry of a hydrated user-state list.
struct HydratedChannel {
    Channel channel;
};

}  // namespace tavix
