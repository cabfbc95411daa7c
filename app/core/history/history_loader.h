#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/history/watch_history_item.h"

namespace tavix {

class HttpClient;

// A virtual history row's reference to a title the backend could not send as
// a channel object.
struct VirtualHistoryRef {
    qint64 tmdbId = 0;
    QString contentType;
    std::optional<QString> sourceId;
    std::optional<QString> sourceLocalRef;

    bool operator==(const VirtualHistoryRef&) const = default;
};

// Finds the channel of a virtual row, or none.
using VirtualHistoryResolver = std::function<QCoro::Task<std::optional<Channel>>(VirtualHistoryRef ref)>;

enum class HistoryListKind { Whole, ContinueWatching };

// The list of a history reply ({"items": [...], "virtual_items": [...]}):
// the rows, then the resolved virtual rows (all resolved at once, kept in
// row order, unresolved ones dropped), newest first, one item per title; for
// ContinueWatching only the items to resume. Throws JsonReadError for a
// malformed reply and whatever a resolution throws.
QCoro::Task<QList<WatchHistoryItem>> readHistoryReply(QJsonValue reply, HistoryListKind kind,
                                                      VirtualHistoryResolver resolve);

// GET /profiles/{profileId}/history with v=2 (and the continue-watching
// filter), read as above.
QCoro::Task<QList<WatchHistoryItem>> fetchWatchHistory(std::shared_ptr<HttpClient> client, QString profileId,
                                                       HistoryListKind kind, VirtualHistoryResolver resolve);

}  // namespace tavix
