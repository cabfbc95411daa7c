#pragma once

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "base/time/clock.h"
#include "core/favorites/favorites_list.h"
#include "data/local/user_state_hydration.h"

namespace tavix {

class LocalChannelRepository;
class LocalDetailCacheRepository;
class LocalEpgRepository;

// What turning favourites into channels reads.
struct FavoriteSynthesisInputs {
    std::shared_ptr<const LocalChannelRepository> channels;
    std::shared_ptr<const LocalDetailCacheRepository> detailCache;
    std::shared_ptr<const LocalEpgRepository> epg;
    std::shared_ptr<Clock> clock;
    QSet<QString> hiddenChannelIds;
    bool liveAutoMerge = true;
    // The sources live groups are merged over (live merging on).
    QStringList liveSourceIds;
    // The profile's sources and kids rule: rows outside it are never shown.
    UserStateScope scope;
    // The backend's detail object of a title; throws on any failure.
    std::function<QCoro::Task<QJsonObject>(qint64 tmdbId, QString type)> fetchDetail;
};

struct FavoriteSynthesis {
    QList<Channel> channels;
    // Ids of favourites stored under a live channel id that a group entry
    // of the result stands for.
    QSet<QString> coveredLegacyLiveIds;
};

inline constexpr int kFavoriteResolveChunk = 4;

// The virtual favourites and the live favourites of `list` as channels: TMDB
// favourites first (four at a time, in list order; a local row, else a fresh
// cached detail, else the backend's detail, else a bare placeholder), then
// the reference favourites, then the legacy live favourites; every live one
// folded into one entry per live group. Live entries carry their programme.
QCoro::Task<FavoriteSynthesis> synthesizeVirtualFavorites(FavoritesList list, FavoriteSynthesisInputs inputs);

// A placeholder channel of a TMDB favourite from a detail object's texts;
// throws JsonReadError when one of them is not a text.
Channel channelFromDetailJson(const VirtualFavorite& favorite, const QJsonObject& detail);

}  // namespace tavix
