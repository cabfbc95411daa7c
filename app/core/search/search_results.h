#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <utility>
#include <vector>

#include "core/search/search_state.h"
#include "data/local/tables/local_channel.h"
#include "models/channel.h"

namespace tavix {

// Server results first, in their order, then the local titles the server did
// not return: a local title with a TMDB id is left out when the server has
// that id (whatever its type) or an earlier local title took it; one without
// is left out when the server has the same type and name with that year (or
// the local one has no year), or an earlier local title took the same type,
// name and year. Names compare exactly.
QList<Channel> mergeSearchResults(const QList<Channel>& local, const QList<Channel>& server);

// The rank of a copy's quality text by prefix, upper-cased: "4K"/"UHD" 4,
// "FHD"/"1080" 3, "HD"/"720" 2, "SD" 1, anything else 0.
int searchQualityRank(const QString& quality);

// Film and series rows grouped by title (TMDB id, else cleaned name and
// year), groups in the order of their first row: each group's best copy
// (highest quality rank, then lowest source order) and its size.
std::vector<std::pair<LocalChannel, int>> groupVodSearchRows(const std::vector<LocalChannel>& rows);

// One backend search item as a remote channel ("tmdb:" id when it has a
// TMDB id). Throws JsonReadError when "tmdb_id", "year" or "rating" is not a
// number.
Channel searchItemToChannel(const QJsonObject& item);

// A backend value written as text (whole numbers without a fraction); the
// empty text when absent or null.
QString searchItemText(const QJsonValue& value);

// The object entries of `key` of a reply ("items" or "actors"): an absent
// list is empty; a value that is not a list, or a reply that is not an
// object, throws JsonReadError.
QList<QJsonObject> searchReplyObjects(const QJsonValue& reply, const char* key);

QList<Channel> searchItemsOf(const QJsonValue& reply);
QList<ActorSearchResult> searchActorsOf(const QJsonValue& reply);

}  // namespace tavix
