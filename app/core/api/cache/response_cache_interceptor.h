#pragma once

#include <memory>

#include "base/time/clock.h"
#include "core/api/cache/cache_policy.h"
#include "core/api/cache/response_store.h"
#include "core/api/interceptor.h"

namespace tavix {

// The last link of the backend client: stores successful GET answers per full
// request address and serves the stored copy when the backend answers 500,
// 502, 503 or 504 or cannot be reached. Served copies carry the
// servedFromStore mark.
//
// Only relative backend paths are stored (provider addresses never become
// keys), and never the answers that carry provider credentials (source lists
// and source credentials).
class ResponseCacheInterceptor : public Interceptor {
public:
    static constexpr qint64 kMaxAgeMs = 604800000;

    ResponseCacheInterceptor(QString baseUrl, std::shared_ptr<ResponseStore> store,
                             std::shared_ptr<Clock> clock);

    QCoro::Task<HookResult> onRequest(HttpRequest& request) override;
    QCoro::Task<HookResult> onResponse(HttpResponse& response) override;
    QCoro::Task<HookResult> onError(RequestError& error, HttpClient& client) override;

    // Whether answers to this request may enter the store at all.
    static bool isStorable(const HttpRequest& request);

private:
    QString keyFor(const HttpRequest& request) const;
    HttpResponse served(const StoredResponse& entry, const HttpRequest& request) const;

    QString m_baseUrl;
    std::shared_ptr<ResponseStore> m_store;
    std::shared_ptr<Clock> m_clock;
};

}  // namespace tavix
