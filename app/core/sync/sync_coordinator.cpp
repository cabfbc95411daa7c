/*
 * Runs full and partial source syncs against one engine behind a shared pool of permits. A full
 * sync goes through syncOne, which gets a PendingOutcome from runOne, either a new one or that of
 * the run in progress, and suspends until runOneInner completes it. Completion stores the outcome,
 * unlists the source and then wakes the waiters, in that order. Partial syncs take the same
 * permits but are not listed in m_inFlight, so isSyncing does not report them.
 */
#include "core/sync/sync_coordinator.h"

#include <coroutine>
#include <functional>
#include <vector>

#include "core/sync/sync_diagnostics.h"
#include "core/sync/sync_orchestrator_v3.h"
#include "core/sync/timed_wait.h"

namespace tavix {

QString SyncOutcome::toString() const {
    if (result)
        return QStringLiteral("SyncOutcome.ok(") + result->toString() + QLatin1Char(')');
    return QStringLiteral("SyncOutcome.fail(") + syncErrorText(error) + QLatin1Char(')');
}

class SyncCoordinator::PendingOutcome {
public:
    struct Awaiter {
        std::shared_ptr<PendingOutcome> pending;
        bool await_ready() const noexcept { return pending->m_outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> waiter) { pending->m_waiters.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    // The outcome must be set before anyone is woken, because outcome() dereferences it unchecked.
    // The source is unlisted before the waiters are resumed, so one that asks for another sync
    // starts a new run instead of joining this finished one.
    void complete(SyncOutcome outcome) {
        m_outcome = std::move(outcome);
        if (m_onDone)
            std::exchange(m_onDone, {})();
        for (auto waiter : std::exchange(m_waiters, {}))
            detail::resumeLater(waiter);
    }
    void onDone(std::function<void()> callback) { m_onDone = std::move(callback); }
    const SyncOutcome& outcome() const { return *m_outcome; }

private:
    std::optional<SyncOutcome> m_outcome;
    std::vector<std::coroutine_handle<>> m_waiters;
    std::function<void()> m_onDone;
};

SyncCoordinator::SyncCoordinator(std::shared_ptr<SyncOrchestratorV3> engine)
    : m_engine(std::move(engine)),
      m_permits(std::make_shared<FifoSemaphore>(kMaxConcurrent)),
      m_alive(std::make_shared<bool>(true)) {}

SyncCoordinator::~SyncCoordinator() = default;

std::shared_ptr<SyncCoordinator::PendingOutcome> SyncCoordinator::runOne(const QString& sourceId,
                                                                         std::optional<CancelToken> cancel,
                                                                         const QString& profileId) {
    if (auto running = m_inFlight.value(sourceId))
        return running;
    auto pending = std::make_shared<PendingOutcome>();
    m_inFlight.insert(sourceId, pending);
    std::weak_ptr<bool> alive = m_alive;
    // A raw pointer, since a shared one captured by the callback that the entry itself stores
    // would form a cycle.
    PendingOutcome* entry = pending.get();
    pending->onDone([this, alive, sourceId, entry] {
        // Only this very entry goes; a newer run of the source stays listed.
        if (alive.lock() && m_inFlight.value(sourceId).get() == entry)
            m_inFlight.remove(sourceId);
    });
    // The entry and its callback must be in place first: the coroutine may run to its end inside
    // this call, and complete() would then find nothing to unlist the source.
    runOneInner(m_engine, m_permits, pending, sourceId, std::move(cancel), profileId);
    return pending;
}

// Static and working on its own shared copies, so a run can finish after the coordinator is gone.
QCoro::Task<void> SyncCoordinator::runOneInner(std::shared_ptr<SyncOrchestratorV3> engine,
                                               std::shared_ptr<FifoSemaphore> permits,
                                               std::shared_ptr<PendingOutcome> pending, QString sourceId,
                                               std::optional<CancelToken> cancel, QString profileId) {
    auto acquire = permits->acquire();
    co_await acquire;
    std::optional<SyncResult> result;
    std::exception_ptr error;
    try {
        auto sync = engine->syncSource(sourceId, cancel, profileId);
        const SyncResult done = co_await sync;
        result = done;
    } catch (...) {
        error = std::current_exception();
    }
    // Reached on success and on error alike, and before complete() wakes the joiners.
    permits->release();
    SyncOutcome outcome;
    outcome.result = result;
    outcome.error = error;
    pending->complete(std::move(outcome));
}

QCoro::Task<SyncResult> SyncCoordinator::syncOne(QString sourceId, std::optional<CancelToken> cancel,
                                                 QString profileId) {
    auto pending = runOne(sourceId, std::move(cancel), profileId);
    // Named: g++ 12 mishandles awaited temporaries with destructors.
    PendingOutcome::Awaiter joined{pending};
    co_await joined;
    const SyncOutcome& outcome = pending->outcome();
    // runOneInner sets exactly one of the two, so the result can be dereferenced once an error is
    // ruled out.
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    SyncResult result = *outcome.result;
    co_return result;
}

QCoro::Task<SyncResult> SyncCoordinator::syncCategories(QString sourceId, QSet<QString> localCategoryIds,
                                                        QString profileId) {
    if (localCategoryIds.isEmpty()) {
        auto full = syncOne(sourceId, std::nullopt, profileId);
        SyncResult result = co_await full;
        co_return result;
    }
    // Copied into the coroutine's frame so that nothing after the wait for a permit reaches back
    // into the coordinator.
    const auto engine = m_engine;
    const auto permits = m_permits;
    auto acquire = permits->acquire();
    co_await acquire;
    std::exception_ptr error;
    SyncResult result;
    try {
        auto partial = engine->syncCategories(std::move(localCategoryIds), profileId, sourceId);
        result = co_await partial;
    } catch (...) {
        error = std::current_exception();
    }
    permits->release();
    if (error)
        std::rethrow_exception(error);
    co_return result;
}

}  // namespace tavix
