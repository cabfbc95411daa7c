/*
 * Forwards one sync request to the function given at construction and passes its result or
 * exception back through the returned task.
 */
#include "core/sources/source_sync_runner.h"

#include <stdexcept>

namespace tavix {

SourceSyncRunner::SourceSyncRunner(SyncOne syncOne, QObject* parent)
    : QObject(parent), m_syncOne(std::move(syncOne)) {}

QCoro::Task<SyncResult> SourceSyncRunner::syncOne(QString sourceId, std::optional<CancelToken> cancel,
                                                  QString profileId) {
    // Thrown inside a coroutine, so it reaches the caller on co_await.
    if (!m_syncOne)
        throw std::logic_error("no sync engine is bound");
    auto syncing = m_syncOne(sourceId, cancel, profileId);
    co_return co_await syncing;
}

}  // namespace tavix
