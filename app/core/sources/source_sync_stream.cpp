/*
 * Turns one source's sync into progress signals followed by a closing signal. listen() connects to
 * the runner's events and starts runBody, which awaits the sync and adds a final value built from
 * its outcome. Both paths emit through add, which drops values once finish has set the closed
 * flag. runBody holds a shared pointer to the stream, so the object must already be owned by a
 * std::shared_ptr when listen() is called.
 */
#include "core/sources/source_sync_stream.h"

#include <QDebug>

#include "base/logging/redaction.h"
#include "core/sources/source_actions.h"

namespace tavix {

namespace {

// Runs the after-sync callback without holding up the final value.
QCoro::Task<void> runAfterSync(std::function<QCoro::Task<void>(QString)> onSynced, QString sourceId) {
    // The caller does not await this task, so a failure is logged here. The parameters are taken
    // by value because they must outlive the caller's frame.
    try {
        auto running = onSynced(sourceId);
        co_await running;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("syncWithProgress: post-sync EPG refresh failed for %1: %2")
                                  .arg(sourceId, SourceActions::errorText(std::current_exception()));
    }
}

}  // namespace

SourceSyncStream::SourceSyncStream(std::shared_ptr<SourceActions> actions, QString sourceId,
                                   std::optional<CancelToken> cancel)
    : m_actions(std::move(actions)), m_sourceId(std::move(sourceId)), m_cancel(std::move(cancel)) {}

SourceSyncStream::~SourceSyncStream() {
    QObject::disconnect(m_engine);
}

void SourceSyncStream::listen() {
    // A stream closed before anyone listened never starts its sync.
    if (m_listening || m_closed)
        return;
    // Set before runBody can emit, in case a slot calls listen() again.
    m_listening = true;
    const auto& runner = m_actions->dependencies().runner;
    if (runner) {
        // Connected before runBody starts, so events published during its eager part are not
        // missed.
        m_engine = QObject::connect(runner.get(), &SourceSyncRunner::progress, this,
                                    [this](const SyncProgressEvent& event) {
                                        if (event.sourceId != m_sourceId)
                                            return;
                                        if (auto value = SyncProgress::fromEngineEvent(event))
                                            add(*value);
                                    });
    }
    if (m_cancel)
        m_cancel->onCancel(this, [this] { finish(); });
    // Eager: runs until its first wait, possibly to its end.
    runBody(shared_from_this());
}

void SourceSyncStream::add(const SyncProgress& value) {
    if (!m_closed)
        Q_EMIT progress(value);
}

void SourceSyncStream::finish() {
    QObject::disconnect(m_engine);
    if (m_closed)
        return;
    // Set before the signal, so a slot that calls back into finish() returns early and closed() is
    // emitted once.
    m_closed = true;
    Q_EMIT closed();
}

QCoro::Task<void> SourceSyncStream::runBody(std::shared_ptr<SourceSyncStream> self) {
    const auto actions = self->m_actions;
    // A copy, so the callbacks used after the wait are the ones present at the start.
    const auto deps = actions->dependencies();
    const QString sourceId = self->m_sourceId;
    std::optional<SyncResult> result;
    std::exception_ptr failure;
    try {
        if (!deps.runner)
            throw std::logic_error("no sync engine is bound");
        auto syncing = deps.runner->syncOne(sourceId, self->m_cancel, deps.profileId);
        result = co_await syncing;
    } catch (...) {
        failure = std::current_exception();
    }

    if (result) {
        // Started but not awaited: it runs to its first wait, then "done" goes out while it
        // continues.
        if (deps.onSynced)
            runAfterSync(deps.onSynced, sourceId);
        self->add(SyncProgress::done(SourceSyncResult{sourceId, result->inserted, result->updated}));
    } else if (SourceActions::isCancellation(failure)) {
        self->add(SyncProgress::failed(QStringLiteral("Cancelled")));
    } else {
        if (deps.captureException && !SourceActions::isTransientSyncError(failure)) {
            // A failure while reporting must not replace the sync's own, so it is caught here. The
            // "error" value goes out after the report has ended.
            try {
                auto reporting =
                    deps.captureException(failure, QStringLiteral("syncWithProgress: V3 sync threw"));
                co_await reporting;
            } catch (...) {
                qDebug().noquote() << QStringLiteral("SourceActions: Telemetry.captureException failed: %1")
                                          .arg(SourceActions::errorText(std::current_exception()));
            }
        }
        self->add(SyncProgress::failed(SourceActions::errorText(failure), failure));
    }
    self->finish();
}

}  // namespace tavix
