#pragma once

#include "models/channel.h"

namespace tavix {

struct LocalChannel;

// The catalogue record of a row of the local catalogue; never fails. A plain
// function, so it maps lists of rows directly.
Channel channelFromLocal(const LocalChannel& row);

}  // namespace tavix
