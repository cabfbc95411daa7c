#pragma once

#include <QList>
#include <QMetaType>

#include "models/channel.h"

namespace tavix {

// A list of channels carried in a navigation's extra object (the player's
// zapping list, the favourites page's channels).
struct RouteChannels {
    QList<Channel> channels;
};

}  // namespace tavix

Q_DECLARE_METATYPE(tavix::RouteChannels)
