#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>
#include <optional>

#include "data/local/tables/local_channel.h"
#include "models/channel.h"

namespace tavix {

// Where an item sits inside its source, as the lists backend matches it: the
// guide id when not empty, else the Xtream id in decimal, else the stream
// address when not empty; none otherwise.
std::optional<QString> customListSourceRef(const std::optional<QString>& tvgId,
                                           const std::optional<qint64>& xtreamId, const QString& streamUrl);

// The body that names a title to a list: its TMDB identity (films and series
// with an id of 1 or more) or else its name, then its source reference. Empty
// when the channel gives none of these; the item then goes by id alone.
QJsonObject customListItemBody(const Channel& channel);

// The query that asks which lists hold a catalogue row: its TMDB identity
// (any id, never for live rows), then its source reference.
QUrlQuery listsForChannelQuery(const LocalChannel& row);

}  // namespace tavix
