/*
 * Brings the response cache up and hands out its parts. init() must run first: it checks file
 * sizes, opens the store and then builds the interceptor around it. That interceptor is also the
 * enabled flag, so a failed start makes contentCache() and networkRefresh() answer nullopt.
 * clear() empties the store on a pool thread, and callers that arrive meanwhile wait for the same
 * future.
 */
#include "core/api/cache/cache_service.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>
#include <exception>

#include <qcoro/qcorofuture.h>

#include "base/logging/console_log.h"
#include "base/logging/redaction.h"
#include "base/storage/private_files.h"

namespace tavix {

namespace {

// Rethrows the error to reach its text, and redacts that text because it goes to the log.
QString describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return redactSecrets(QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// A plain file standing at the folder's path is removed too, since the folder could not be created
// over it.
void recreate(const QString& folder) {
    const QFileInfo info(folder);
    if (info.isDir())
        QDir(folder).removeRecursively();
    else if (info.exists())
        QFile::remove(folder);
    private_files::ensureSubFolder(folder);
}

}  // namespace

CacheService::CacheService(QString dataDir, QString baseUrl, std::shared_ptr<Clock> clock)
    : m_folder(QDir(dataDir).filePath(QLatin1String(kFolderName))),
      m_baseUrl(std::move(baseUrl)),
      m_clock(std::move(clock)) {}

void CacheService::enforceFileSizeLimit() {
    try {
        QDir dir(m_folder);
        if (!dir.exists())
            return;
        const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& file : entries) {
            if (!file.fileName().endsWith(QLatin1String(ResponseStore::kDataSuffix)) ||
                file.size() <= kStartupFileLimit)
                continue;
            diag("CacheService") << file.filePath() << "is" << file.size() << "bytes (limit"
                                 << kStartupFileLimit << "), deleting";
            // The wipe takes every entry with it, so the listing is stale and the loop ends here.
            recreate(m_folder);
            return;
        }
    } catch (...) {
        diag("CacheService") << "_enforceCacheFileSizeLimit error:" << describe(std::current_exception());
    }
}

void CacheService::openStore() {
    auto store = std::make_shared<ResponseStore>(m_folder);
    store->open();
    // Members are set only after open() has succeeded; when it throws, the interceptor is still
    // null and the cache counts as disabled.
    m_store = store;
    m_interceptor = std::make_shared<ResponseCacheInterceptor>(m_baseUrl, m_store, m_clock);
}

QCoro::Task<void> CacheService::init() {
    enforceFileSizeLimit();
    try {
        openStore();
        co_return;
    } catch (...) {
        diag("CacheService") << "init failed (" + describe(std::current_exception()) +
                                    "), wiping and retrying";
    }
    try {
        recreate(m_folder);
        openStore();
    } catch (...) {
        diag("CacheService") << "init retry failed (" + describe(std::current_exception()) +
                                    "), cache disabled";
        m_store.reset();
        m_interceptor.reset();
    }
}

std::optional<RequestOptions> CacheService::contentCache() const {
    if (!isEnabled())
        return std::nullopt;
    RequestOptions options;
    setCachePolicy(options, CachePolicy::StoreFirst);
    return options;
}

std::optional<RequestOptions> CacheService::networkRefresh() const {
    if (!isEnabled())
        return std::nullopt;
    RequestOptions options;
    setCachePolicy(options, CachePolicy::Refresh);
    return options;
}

QCoro::Task<void> CacheService::clear() {
    if (!m_clearing) {
        if (!m_store)
            co_return;
        // The job holds its own reference, so the store outlives this object if need be.
        auto store = m_store;
        m_clearing = QtConcurrent::run([store] {
            try {
                store->clean();
            } catch (...) {
                diag("CacheService") << "clean() error ignored:" << describe(std::current_exception());
            }
        });
    }
    // Awaits a copy, because another awaiter may resume first and reset m_clearing.
    QFuture<void> running = *m_clearing;
    co_await running;
    // The first awaiter to resume forgets the finished run; the next call
    // starts a new one.
    if (m_clearing && m_clearing->isFinished())
        m_clearing.reset();
}

}  // namespace tavix
