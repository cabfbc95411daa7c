#pragma once

#include "core/widgets/quick_actions_replay.h"

class QQuickItem;

namespace tavix {

// Lends the item that opens a quick-actions sheet (a card, a live tile, the
// guide) to its steps: a Replay choice opens the replay programmes over it,
// nothing follows once it has left the screen, and when the replay
// programmes close the keys go back to whatever held them as the sheet
// opened.
QuickActionsReplaySteps lendQuickActionsOpener(QuickActionsReplaySteps steps, QQuickItem* opener);

// Gives the keys back to `item` after a sheet closed, unless something else
// took them meanwhile (another sheet, a page pushed on top) or the item is
// no longer shown.
void returnKeysAfterSheet(QQuickItem* item);

}  // namespace tavix
