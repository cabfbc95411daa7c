#pragma once

#include <QList>
#include <QString>

#include "models/channel.h"

namespace tavix::e2e {

// The synced live rows of the catalogue file, in the catalogue's order, as
// the live screens hand them to the player: Xtream rows with no stored
// address, their catch-up flag and the programme on air from the stored
// guide (none where the guide has nothing at this moment).
QList<Channel> syncedLiveRows(const QString& catalogueFile);

}  // namespace tavix::e2e
