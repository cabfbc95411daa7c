#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "base/state/providers.h"
#include "core/history/batch_progress_entry.h"
#include "core/history/channel_progress.h"
#include "core/history/watch_history_item.h"
#include "core/history/watch_next_service.h"
#include "core/history/watched_revision.h"

namespace tavix {

// Completes once the boot sync lets the history be read from the backend: at
// once when no boot sync runs, else when the boot-sync trigger finishes.
// Starts anew when a boot sync starts or ends.
extern const Provider<bool> historyBootSyncGateProvider;

// The current profile's whole history, newest first, one item per title.
// Waits for the gate and the profile; reloads when either changes. Lives for
// the run.
extern const Provider<QList<WatchHistoryItem>> watchHistoryProvider;
// The items to resume, read like the whole history with the backend's
// continue-watching filter. Lives for the run.
extern const Provider<QList<WatchHistoryItem>> continueWatchingProvider;

// Derived from the loaded history; empty while none has been loaded.
extern const ValueProvider<QList<WatchHistoryItem>> recentlyWatchedProvider;
// Channel id to item (the later item of an id wins).
extern const ValueProvider<QHash<QString, WatchHistoryItem>> watchHistoryMapProvider;
// "<tmdb id>:<type>" to item, films and series only (the first item wins).
extern const ValueProvider<QHash<QString, WatchHistoryItem>> watchHistoryTmdbMapProvider;

// Every bump makes every per-item progress holder fetch again.
extern const NotifierProvider<WatchedRevision> watchedEpisodesRevisionProvider;

// The backend's progress record of one channel id, asked with the item's
// identity. Members live for the run until invalidated.
extern const Family<QString, Provider<ChannelProgress>> channelProgressProvider;
// Episode id to position for a key made by batchProgressKey; a key without
// ids gives an empty map without asking. Members live for the run.
extern const Family<QString, Provider<QHash<QString, BatchProgressEntry>>> batchProgressProvider;

// The system watch-next hook (does nothing on this platform).
extern const ValueProvider<std::shared_ptr<WatchNextService>> watchNextServiceProvider;
// Hands every loaded history to the watch-next hook while no player is
// active. Holds no value of interest; the root keeps it alive.
extern const ValueProvider<bool> watchNextSyncProvider;

// Loaded, without an error, and holding a value.
template <typename T>
bool isSettledRead(const AsyncValue<T>& value) {
    return !value.isLoading() && !value.hasError() && value.hasValue();
}

}  // namespace tavix
