#pragma once

#include <QString>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "models/channel.h"

namespace tavix {

// What an opener of the quick-actions sheet (a card, a live tile, a guide
// row) needs to take a Replay choice to the replay programmes.
struct QuickActionsReplaySteps {
    // The sheet; with `onChangeQuality` empty it offers no quality change.
    // Completes with the channel when the viewer chose Replay.
    std::function<QCoro::Task<std::optional<Channel>>(Channel channel, std::function<void()> onChangeQuality)>
        showSheet;
    // The copy of a live channel to use; none when the picker was dismissed.
    std::function<QCoro::Task<std::optional<Channel>>(std::optional<QString> liveCategoryId, Channel channel,
                                                      bool forcePicker)>
        resolveQuality;
    // Shows the replay programmes of a channel over the opener.
    std::function<void(Channel channel)> showCatchup;
    // The opener is still on screen; absent: always.
    std::function<bool()> openerShown;
};

// Opens the quick-actions sheet of `channel`. With `offerQualityChange` (and
// a channel of several quality copies) the sheet offers a quality change
// that shows the copy picker for the opener's live category. A Replay choice
// shows the replay programmes of the returned channel, of its chosen copy
// when it has several; nothing when no copy is picked or the opener has left
// the screen in the meantime.
QCoro::Task<void> openQuickActionsForReplay(QuickActionsReplaySteps steps, Channel channel,
                                            std::optional<QString> liveCategoryId, bool offerQualityChange);

}  // namespace tavix
