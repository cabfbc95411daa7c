/*
 * Keeps a map from source id to latest progress and changes it by copying state(), editing the
 * copy and passing it to setState().
 */
#include "core/sources/active_sync_progress_notifier.h"

namespace tavix {

ActiveSyncProgressNotifier::ActiveSyncProgressNotifier(QObject* parent) : StateNotifier({}, parent) {}

void ActiveSyncProgressNotifier::pushProgress(const QString& sourceId, const SyncProgress& progress) {
    auto next = state();
    // Replaces the source's earlier entry, so no history builds up.
    next.insert(sourceId, progress);
    setState(std::move(next));
}

void ActiveSyncProgressNotifier::clear(const QString& sourceId) {
    if (!state().contains(sourceId))
        return;
    auto next = state();
    next.remove(sourceId);
    setState(std::move(next));
}

std::optional<SyncProgress> ActiveSyncProgressNotifier::progressOf(const QString& sourceId) const {
    const auto it = state().constFind(sourceId);
    // A missing entry gives nullopt, not a default-made progress.
    if (it == state().cend())
        return std::nullopt;
    return *it;
}

}  // namespace tavix
