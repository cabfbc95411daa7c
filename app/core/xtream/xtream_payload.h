#pragma once

#include <QByteArray>

namespace tavix {

// The six catalogue replies of one Xtream panel, as received (JSON bytes).
struct XtreamPayload {
    QByteArray vodCategories;     // get_vod_categories
    QByteArray vodStreams;        // get_vod_streams
    QByteArray seriesCategories;  // get_series_categories
    QByteArray seriesList;        // get_series
    QByteArray liveCategories;    // get_live_categories
    QByteArray liveStreams;       // get_live_streams
};

}  // namespace tavix
