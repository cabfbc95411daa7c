#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <optional>

#include "core/detail/detail_key.h"
#include "models/channel.h"

namespace tavix {

struct LocalChannel;

// What the detail page shows: one title of the catalogue, or one known only
// by its TMDB identity.
struct ChannelDetail {
    Channel channel;
};

// The page's record of a catalogue row. Catch-up flags are not carried: the
// page reads them from the row when it needs them.
Channel detailChannelFromRow(const LocalChannel& row, std::optional<qint64> tmdbId, const QDateTime& now);

// A title without a local copy, by the shape every TMDB list shares: id
// "tmdb:<id>", no source, no stream address, created at the epoch.
Channel virtualTmdbChannel(qint64 tmdbId, const QString& type, const QString& name, Channel::Details details);

// The detail's title in the order the catalogue's copies are looked up by:
// the French title, then the original, then "TMDB <id>". Throws JsonReadError
// when a title is neither text nor null.
QString detailLookupTitle(const QJsonObject& detail, qint64 tmdbId);

// The virtual channel of a title from its detail JSON, reading its texts and
// numbers strictly (JsonReadError on a wrong type).
Channel virtualChannelFromDetail(const DetailKey& key, const QJsonObject& detail);

}  // namespace tavix
