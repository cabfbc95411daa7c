#pragma once

#include <QString>

#include "core/favorites/quick_actions_rules.h"

namespace tavix::quick_actions_texts {

// Label and sublabel of one action tile, in the installed language.
QString label(QuickAction action, const QuickActionsState& state);
QString sublabel(QuickAction action, const Channel& channel, const QuickActionsState& state,
                 qsizetype listCount);
// P and "% watched".
QString percentWatched(double ratio);
// "Live", "Series" or "Movies".
QString typePill(const QString& type);
// N and " items".
QString items(qint64 count);

}  // namespace tavix::quick_actions_texts
