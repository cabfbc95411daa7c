#pragma once

#include <QJsonObject>
#include <QString>
#include <chrono>

#include <qcoro/qcorotask.h>

#include "core/detail/detail_key.h"

namespace tavix {

class HttpClient;
class LocalDetailCacheRepository;

inline constexpr std::chrono::milliseconds kDetailReceiveTimeout{20000};

// The backend's detail JSON of one title, stored in the local detail cache
// on every answer. The cached entry (30 days at most) stands in only when the
// request fails for another reason than 404; a 404 deletes it, so a title the
// backend removed is not shown from stale data. A reply that is not an
// object fails without looking at the cache.
QCoro::Task<QJsonObject> loadDetailJson(HttpClient& client, const LocalDetailCacheRepository& cache,
                                        QString profileId, DetailKey key);

// "/profiles/{pid}/detail/{type}/{tmdbId}"
QString detailPath(const QString& profileId, const DetailKey& key);

}  // namespace tavix
