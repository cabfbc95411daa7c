#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>

namespace tavix {

class HttpClient;
class LocalChannelRepository;
struct LocalChannel;

inline constexpr std::chrono::milliseconds kLiveResolveReceiveTimeout{8000};
inline constexpr std::chrono::milliseconds kLiveResolveSendTimeout{5000};

// The resolver's request body for one row: `items` with one item whose keys
// come in the backend's order, `year` only when the row has one.
QByteArray liveResolveBody(const LocalChannel& row);
// The TMDB id of the resolver's reply: the first resolved entry's `tmdb_id`
// when it is an integer of at least 1, else none.
std::optional<qint64> liveResolveMatch(const QJsonValue& reply);

// Asks the backend to match one film or series row to a TMDB title and
// writes a match into the catalogue at once, so later reads see it without
// asking again. Never throws: a failed request or reading gives none, a
// failed write still gives the id; both leave a "[channel_detail] " line.
QCoro::Task<std::optional<qint64>> liveResolveTmdb(HttpClient& client, const LocalChannelRepository& channels,
                                                   QString profileId, LocalChannel row);

}  // namespace tavix
