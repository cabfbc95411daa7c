/*
 * Maps a chosen card to one of three outcomes, filling only the fields that outcome uses and
 * leaving the rest empty.
 */
#include "core/home/home_card_tap.h"

namespace tavix {

HomeCardTap homeCardTap(const Channel& chosen, const QList<Channel>& shownChannels, const QString& language) {
    HomeCardTap tap;
    // The id is tested before the type, so an announced title of type "live" opens its sheet too.
    if (chosen.id().startsWith(QLatin1String("coming_soon_"))) {
        tap.kind = HomeCardTap::Kind::ComingSoonSheet;
        return tap;
    }
    if (chosen.type() == QLatin1String("live")) {
        tap.kind = HomeCardTap::Kind::LiveTv;
        for (const Channel& channel : shownChannels) {
            if (channel.type() == QLatin1String("live"))
                tap.zappingList.append(channel);
        }
        tap.title = chosen.localizedTitle(language);
        return tap;
    }
    tap.kind = HomeCardTap::Kind::Detail;
    tap.route = chosen.detailRoute();
    return tap;
}

}  // namespace tavix
