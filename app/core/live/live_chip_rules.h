#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/catalogue/category_with_channels.h"

namespace tavix {

// A horizontal drag on the live feed changes category only from this speed
// (pixels per second, either way) up: a slow drag is a look, not a swipe.
inline constexpr double kLiveSwipeMinimumVelocity = 300;

// The chip ids of the live view: the favourites entry, then the categories.
QStringList liveChipIds(const QList<CategoryWithChannels>& categories);

// The id beside `current` in `ids`, forward or backward; none when `current`
// is not there or the move would pass either end.
std::optional<QString> adjacentLiveCategory(const QStringList& ids, const QString& current, bool forward);

// The category a swipe with `velocity` (negative: to the left, forward)
// leads to; none for a slow drag or at either end.
std::optional<QString> liveSwipeTarget(const QStringList& ids, const QString& current, double velocity);

// The texts of the card shown while the live catalogue is still being
// synced. They are French in every display language, as the product has
// them.
struct LiveSyncWaitingTexts {
    QString title;
    QString body;
    QString contentPill;
    QString livePill;
};
LiveSyncWaitingTexts liveSyncWaitingTexts(bool liveSyncing);

}  // namespace tavix
