/*
 * List helpers that order, thin out and index history items. The title key ties them together:
 * deduplication and the title index both take it from historyTitleKey, so they agree on which
 * items are one title. The two filters and the two indexes walk the list in the order they get and
 * do not sort.
 */
#include "core/history/history_lists.h"

#include <QSet>
#include <algorithm>

namespace tavix {

std::optional<QString> historyTitleKey(const Channel& channel) {
    // An id of 0 names no title; keying on it would fold unrelated titles into one.
    if (!channel.tmdbId() || *channel.tmdbId() < 1 || channel.type() == QLatin1String("live"))
        return std::nullopt;
    // The type is part of the key because TMDB numbers films and series separately: id 550 of type
    // "series" gives "550:series" and cannot collide with a film numbered 550.
    return QString::number(*channel.tmdbId()) + QLatin1Char(':') + channel.type();
}

QList<WatchHistoryItem> sortAndDeduplicateHistory(QList<WatchHistoryItem> items) {
    // Has to run before the loop below, which keeps the first row of a key: only after this sort
    // is that the newest one.
    std::stable_sort(items.begin(), items.end(), [](const WatchHistoryItem& a, const WatchHistoryItem& b) {
        return a.watchedAt() > b.watchedAt();
    });
    QList<WatchHistoryItem> kept;
    kept.reserve(items.size());
    QSet<QString> seen;
    for (WatchHistoryItem& item : items) {
        const std::optional<QString> key = historyTitleKey(item.channel());
        if (key) {
            if (seen.contains(*key))
                continue;
            seen.insert(*key);
        }
        // The list was taken by value, so its items can be moved out; the key was read before the
        // move.
        kept.append(std::move(item));
    }
    return kept;
}

QList<WatchHistoryItem> continueWatchingOf(const QList<WatchHistoryItem>& items) {
    QList<WatchHistoryItem> result;
    for (const WatchHistoryItem& item : items) {
        if (item.shouldAppearInContinueWatching())
            result.append(item);
    }
    return result;
}

QList<WatchHistoryItem> recentlyWatchedOf(const QList<WatchHistoryItem>& items) {
    QList<WatchHistoryItem> result;
    for (const WatchHistoryItem& item : items) {
        // A title with no completion, such as a film stopped halfway, lands in neither this list
        // nor any fallback.
        if (item.isCompleted() && !item.isSeriesInProgress())
            result.append(item);
    }
    return result;
}

QHash<QString, WatchHistoryItem> historyByChannelId(const QList<WatchHistoryItem>& items) {
    QHash<QString, WatchHistoryItem> map;
    for (const WatchHistoryItem& item : items)
        map.insert(item.channel().id(), item);
    return map;
}

QHash<QString, WatchHistoryItem> historyByTitleKey(const QList<WatchHistoryItem>& items) {
    QHash<QString, WatchHistoryItem> map;
    for (const WatchHistoryItem& item : items) {
        const std::optional<QString> key = historyTitleKey(item.channel());
        // The check keeps the first item, as insert alone would replace it; given a newest-first
        // list, that is the latest row of the title.
        if (key && !map.contains(*key))
            map.insert(*key, item);
    }
    return map;
}

}  // namespace tavix
