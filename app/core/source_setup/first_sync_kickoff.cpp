/*
 * Carries one source's first sync from start to cleanup in a single coroutine. It awaits the
 * source actions, starts the sync stream, passes its progress on to the notifier and sleeps on a
 * one-shot event until a final value arrives or the stream closes. The follow-up refresh runs only
 * after a value marked done, while cancelling the stream and clearing the progress entry come
 * after the try block, so they follow failures as well.
 */
#include "core/source_setup/first_sync_kickoff.h"

#include "core/sources/active_sync_progress_notifier.h"
#include "core/sources/one_shot_event.h"
#include "core/sources/source_actions.h"
#include "core/sources/source_sync_stream.h"

namespace tavix {

QCoro::Task<void> runFirstSync(FirstSyncDependencies deps, Source source) {
    const QString sourceId = source.id();
    QPointer<ActiveSyncProgressNotifier> progress = deps.progress;
    std::shared_ptr<SourceSyncStream> stream;
    try {
        auto waiting = deps.actions();
        const std::shared_ptr<SourceActions> actions = co_await waiting;
        if (actions) {
            stream = actions->syncWithProgress(sourceId);
            // Both flags live in the frame, which outlives the stream's signals:
            // the connections go with `context` below.
            OneShotEvent ended;
            bool finished = false;
            QObject context;
            QObject::connect(stream.get(), &SourceSyncStream::progress, &context,
                             [&, progress, sourceId](const SyncProgress& value) {
                                 // Values after the end are dropped, so a late one cannot change
                                 // `finished` or publish again.
                                 if (ended.isFired())
                                     return;
                                 if (progress)
                                     progress->pushProgress(sourceId, value);
                                 if (value.isDone() || value.isError()) {
                                     finished = value.isDone();
                                     ended.fire();
                                 }
                             });
            // A stream may close without a final value; this releases the wait then, with
            // `finished` still false, so no refresh follows.
            QObject::connect(stream.get(), &SourceSyncStream::closed, &context, [&] {
                if (!ended.isFired())
                    ended.fire();
            });
            // Started after both connections exist, so that no early signal is missed.
            stream->listen();
            co_await ended;
            QObject::disconnect(stream.get(), nullptr, &context, nullptr);
            if (finished && deps.afterFinished) {
                auto refreshing = deps.afterFinished(sourceId);
                co_await refreshing;
            }
        }
    } catch (...) {
        // The sync engine records its own failures; nothing is shown here.
    }
    // Null when there were no actions or the failure came before the stream was made.
    if (stream)
        stream->cancelSubscription();
    if (progress)
        progress->clear(sourceId);
}

}  // namespace tavix
