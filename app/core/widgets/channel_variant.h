#pragma once

#include <QVariant>
#include <optional>

#include "models/channel.h"

namespace tavix {

// The channel a view hands over: a ChannelValue, or the channel's backend
// JSON as a map; none when it is neither or cannot be read.
std::optional<Channel> channelFromVariant(const QVariant& value);

}  // namespace tavix
