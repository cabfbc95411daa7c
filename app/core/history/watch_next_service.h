#pragma once

#include <QList>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/history/watch_history_item.h"

namespace tavix {

// One entry of a system "watch next" row.
struct WatchNextEntry {
    // "movie" or "series".
    QString contentType;
    QString description;
    qint64 durationMs = 0;
    qint64 positionMs = 0;
    QString id;
    QString posterUrl;
    QString title;
    // "continue" or "next".
    QString kind;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> episodeNumber;
    std::optional<QString> episodeTitle;
};

// The hook for a system watch-next row. Linux desktops have no such row, so
// every operation completes at once without doing anything; the history code
// still calls it at the points where a platform with such a row would act.
class WatchNextService {
public:
    virtual ~WatchNextService();

    virtual QCoro::Task<void> upsert(WatchNextEntry entry);
    // Takes the item with this id out of the row.
    virtual QCoro::Task<void> remove(QString id);
    // The whole history, newest first, whenever it is loaded anew.
    virtual QCoro::Task<void> syncFromHistory(QList<WatchHistoryItem> history);
};

}  // namespace tavix
