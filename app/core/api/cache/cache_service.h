#pragma once

#include <QFuture>
#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/api/cache/response_cache_interceptor.h"
#include "core/api/request_options.h"

namespace tavix {

// Owns the response cache: opens its folder at start-up (a data file over the
// start-up limit empties the folder; a failed open wipes it and retries once,
// then the run goes without a cache), supplies the client's interceptor and
// the per-request policies, and empties the store when the account or its
// server-side data change.
class CacheService {
public:
    static constexpr auto kFolderName = "http_cache";
    static constexpr qint64 kStartupFileLimit = 52428800;

    // `dataDir` is the app's data folder; the store lives in a sub-folder.
    CacheService(QString dataDir, QString baseUrl, std::shared_ptr<Clock> clock);

    // Never fails.
    QCoro::Task<void> init();
    bool isEnabled() const { return m_interceptor != nullptr; }

    // None while the cache is disabled.
    std::shared_ptr<ResponseCacheInterceptor> interceptor() const { return m_interceptor; }
    std::optional<RequestOptions> contentCache() const;
    std::optional<RequestOptions> networkRefresh() const;

    // Concurrent calls share one run; never fails.
    QCoro::Task<void> clear();

    QString folder() const { return m_folder; }

private:
    void enforceFileSizeLimit();
    void openStore();

    QString m_folder;
    QString m_baseUrl;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<ResponseStore> m_store;
    std::shared_ptr<ResponseCacheInterceptor> m_interceptor;
    std::optional<QFuture<void>> m_clearing;
};

}  // namespace tavix
