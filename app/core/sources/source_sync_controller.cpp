/*
 * Starts source syncs and passes their progress on to the notifier under the source's id. start()
 * asks for the current SourceActions, connects to the new stream's signals, keeps the stream in
 * m_streams and then listens; its closed signal clears the progress and drops the stream again.
 */
#include "core/sources/source_sync_controller.h"

#include "base/logging/console_log.h"
#include "core/sources/source_actions.h"
#include "core/sources/source_sync_stream.h"

namespace tavix {

SourceSyncController::SourceSyncController(std::function<std::shared_ptr<SourceActions>()> currentActions,
                                           ActiveSyncProgressNotifier* progress, QObject* parent)
    : QObject(parent), m_currentActions(std::move(currentActions)), m_progress(progress) {}

SourceSyncController::~SourceSyncController() {
    for (const auto& stream : m_streams) {
        // Disconnecting comes first so that a closed signal raised while cancelling cannot run the
        // handler that erases from m_streams during this loop.
        QObject::disconnect(stream.get(), nullptr, this, nullptr);
        stream->cancelSubscription();
    }
}

void SourceSyncController::start(const Source& source) {
    const auto actions = m_currentActions ? m_currentActions() : nullptr;
    if (!actions) {
        diag("SourceSyncController") << "start: sourceActionsProvider not ready";
        return;
    }
    const QString sourceId = source.id();
    auto stream = actions->syncWithProgress(sourceId);
    QObject::connect(stream.get(), &SourceSyncStream::progress, this,
                     [this, sourceId](const SyncProgress& value) {
                         // The QPointer turns null when the notifier is destroyed, so a sync may
                         // outlive it.
                         if (m_progress)
                             m_progress->pushProgress(sourceId, value);
                     });
    // The handler captures a plain pointer, used only for comparison; a shared pointer held by the
    // stream's own connection would keep the stream alive.
    SourceSyncStream* raw = stream.get();
    QObject::connect(stream.get(), &SourceSyncStream::closed, this, [this, sourceId, raw] {
        if (m_progress)
            m_progress->clear(sourceId);
        std::erase_if(m_streams, [raw](const auto& kept) { return kept.get() == raw; });
    });
    m_streams.push_back(stream);
    // Listening comes last, so signals sent right away find their handlers connected and the
    // stream already in m_streams.
    stream->listen();
}

}  // namespace tavix
