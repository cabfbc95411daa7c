#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/sync/ingest_bounds.h"
#include "data/local/tables/local_categories_companion.h"
#include "data/local/tables/local_channel_categories_companion.h"
#include "data/local/tables/local_channels_companion.h"

namespace tavix {

// The rows one provider catalogue becomes: channels (films, series, live in
// that order), categories in the same order, and the links between them.
struct XtreamV3ParseResult {
    std::vector<LocalChannelsCompanion> channels;
    std::vector<LocalCategoriesCompanion> categories;
    std::vector<LocalChannelCategoriesCompanion> links;
    // What the parse left out or changed on the way.
    ParseWarnings warnings;
    // The live stream the catch-up check asks about: in the order live
    // categories first appear in the listing, the first category's first
    // archived row. Read during the parse so the listing is decoded once.
    std::optional<QString> catchupProbeStreamId;
};

}  // namespace tavix
