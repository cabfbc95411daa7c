#pragma once

#include <QJsonObject>
#include <QStringList>

#include "data/local/repositories/browse_channel_row.h"
#include "models/channel.h"

namespace tavix {

// Which keys of a feed entry carry a title's texts: of several, the first one
// present wins; what the entry leaves out comes from the grouped row.
struct TitleEntryKeys {
    QStringList title{QStringLiteral("title")};
    QStringList posterUrl{QStringLiteral("poster_url")};
    // "title_fr" and "poster_url_fr".
    bool frenchTexts = false;
    // "backdrop_url" and "overview".
    bool backdropAndOverview = false;
};

// A title grouped by TMDB id in the local catalogue (one row per title) as a
// light channel: opening it goes through its representative row's id to the
// detail page, which reads the whole row. With a feed entry, the entry's
// texts come first.
Channel groupedTitleChannel(const BrowseChannelRow& row, const QJsonObject& entry = {},
                            const TitleEntryKeys& keys = {});

}  // namespace tavix
