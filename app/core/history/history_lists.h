#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "core/history/watch_history_item.h"

namespace tavix {

// "<tmdb id>:<type>" of a film or series that has a TMDB id; none for live
// channels and items without one.
std::optional<QString> historyTitleKey(const Channel& channel);

// Newest first by watch time (equal times keep their order), then one item
// per title key, the first one; items without a key (live channels, titles
// without a TMDB id) are all kept.
QList<WatchHistoryItem> sortAndDeduplicateHistory(QList<WatchHistoryItem> items);

// The items to offer for resuming, in order.
QList<WatchHistoryItem> continueWatchingOf(const QList<WatchHistoryItem>& items);
// The finished items, in order (a series still in progress is not finished).
QList<WatchHistoryItem> recentlyWatchedOf(const QList<WatchHistoryItem>& items);

// Channel id to item; a later item with the same id replaces an earlier one.
QHash<QString, WatchHistoryItem> historyByChannelId(const QList<WatchHistoryItem>& items);
// Title key to item; the first item of a key wins.
QHash<QString, WatchHistoryItem> historyByTitleKey(const QList<WatchHistoryItem>& items);

}  // namespace tavix
