#pragma once

#include <QList>
#include <QString>

#include "models/channel.h"

namespace tavix {

// What choosing a card of a home or catalogue row does.
struct HomeCardTap {
    enum class Kind { ComingSoonSheet, LiveTv, Detail };
    Kind kind = Kind::Detail;
    // LiveTv: the live channels among the shown ones, in row order, the
    // chosen one included, and the chosen channel's title in the language.
    QList<Channel> zappingList;
    QString title;
    // Detail: the title's detail route.
    QString route;
};

// An announced title ("coming_soon_" id) opens its sheet, a live channel
// starts with the row's shown live channels, anything else opens its detail page.
HomeCardTap homeCardTap(const Channel& chosen, const QList<Channel>& shownChannels, const QString& language);

}  // namespace tavix
