/*
 * Loads one title's detail JSON over HTTP and brings the local cache in line with the outcome. The
 * cached entry is read before the request goes out; the outcome then decides whether it is
 * replaced, deleted or handed back in place of a reply.
 */
#include "core/detail/detail_json_loader.h"

#include <exception>
#include <optional>

#include "core/api/http_client.h"
#include "core/api/path_segment.h"
#include "core/api/request_error.h"
#include "data/local/repositories/local_detail_cache_repository.h"
#include "models/json_read_error.h"

namespace tavix {

// The multi-argument arg() fills all places in one pass, so a percent sign inside a segment is not
// taken for a placeholder.
QString detailPath(const QString& profileId, const DetailKey& key) {
    return QStringLiteral("/profiles/%1/detail/%2/%3")
        .arg(pathSegment(profileId), pathSegment(key.type), QString::number(key.tmdbId));
}

QCoro::Task<QJsonObject> loadDetailJson(HttpClient& client, const LocalDetailCacheRepository& cache,
                                        QString profileId, DetailKey key) {
    std::optional<QJsonObject> cached;
    try {
        auto reading = cache.getJson(key.tmdbId, key.type);
        cached = co_await reading;
    } catch (const std::runtime_error&) {
        // A stored text that is not an object is no fallback.
        cached.reset();
    }

    RequestOptions options;
    options.receiveTimeout = kDetailReceiveTimeout;
    std::optional<HttpResponse> response;
    std::optional<RequestError> failure;
    try {
        auto request = client.get(detailPath(profileId, key), options);
        response = co_await request;
    } catch (const RequestError& error) {
        // co_await is not allowed inside a catch handler, so the error is copied out and handled
        // below, where the 404 case awaits the cache removal.
        failure = error;
    }

    if (failure) {
        if (failure->status() == 404) {
            auto removing = cache.remove(key.tmdbId, key.type);
            co_await removing;
            throw *failure;
        }
        if (cached)
            co_return *cached;
        throw *failure;
    }

    // Checked before storing, so a reply of the wrong shape leaves the cached entry as it was.
    if (!response->json.isObject())
        throw JsonReadError(JsonReadError::Kind::Type, QString(), QStringLiteral("a detail object"));
    const QJsonObject detail = response->json.toObject();
    auto storing = cache.putJson(key.tmdbId, key.type, detail);
    co_await storing;
    co_return detail;
}

}  // namespace tavix
