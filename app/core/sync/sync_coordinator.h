#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "base/async/cancel_token.h"
#include "core/sync/fifo_semaphore.h"
#include "models/sync_result.h"

namespace tavix {

class SyncOrchestratorV3;

// How one coordinated sync ended: its result or the error that ended it.
struct SyncOutcome {
    std::optional<SyncResult> result;
    std::exception_ptr error;
    // "SyncOutcome.ok(...)" or "SyncOutcome.fail(...)"
    QString toString() const;
};

// Admits source syncs into the engine: at most three at once (full and
// partial together), first come first served. A second full-sync request for
// a source that is already syncing joins the running sync and gets the same
// result or the same error; partial syncs never join.
class SyncCoordinator {
public:
    static constexpr int kMaxConcurrent = 3;

    explicit SyncCoordinator(std::shared_ptr<SyncOrchestratorV3> engine);
    ~SyncCoordinator();

    // A joining caller's token and profile are not used: the first caller's
    // token cancels the run for everyone.
    QCoro::Task<SyncResult> syncOne(QString sourceId, std::optional<CancelToken> cancel, QString profileId);
    // An empty set asks for a full sync instead (which may join a running one).
    QCoro::Task<SyncResult> syncCategories(QString sourceId, QSet<QString> localCategoryIds,
                                           QString profileId);

    bool isSyncing(const QString& sourceId) const { return m_inFlight.contains(sourceId); }
    const FifoSemaphore& permits() const { return *m_permits; }
    const std::shared_ptr<SyncOrchestratorV3>& engine() const { return m_engine; }

private:
    // The outcome of one running full sync, shared by everyone who joined it.
    class PendingOutcome;

    std::shared_ptr<PendingOutcome> runOne(const QString& sourceId, std::optional<CancelToken> cancel,
                                           const QString& profileId);
    static QCoro::Task<void> runOneInner(std::shared_ptr<SyncOrchestratorV3> engine,
                                         std::shared_ptr<FifoSemaphore> permits,
                                         std::shared_ptr<PendingOutcome> pending, QString sourceId,
                                         std::optional<CancelToken> cancel, QString profileId);

    std::shared_ptr<SyncOrchestratorV3> m_engine;
    std::shared_ptr<FifoSemaphore> m_permits;
    QHash<QString, std::shared_ptr<PendingOutcome>> m_inFlight;
    // Lets a finishing sync see whether its coordinator still exists.
    std::shared_ptr<bool> m_alive;
};

}  // namespace tavix
