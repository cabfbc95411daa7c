#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "models/channel.h"

namespace tavix {

// Plays a live channel with the list it was picked from as the zapping order;
// `title` is in the display language and `liveCategoryId` the plain category
// whose copies a quality choice keeps to (none for merged ones and favourites).
using LiveOpen = std::function<void(Channel channel, QList<Channel> zapping, QString title,
                                    std::optional<QString> liveCategoryId)>;

}  // namespace tavix
