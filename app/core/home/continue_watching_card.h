#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/history/watch_history_item.h"

namespace tavix {

class AppLocalizations;

// What a continue-watching card shows: "channel" (ChannelValue), "type",
// "title", "posterUrl", "progress" (0..1), "episodeTag", "remaining",
// "subtitle" (tag and remaining time joined), "sourceName" (only with more
// than one active source and a known name) and "accessibleLabel".
QVariantMap continueWatchingCard(const WatchHistoryItem& item, const AppLocalizations& texts,
                                 const std::optional<QString>& sourceName);

}  // namespace tavix
