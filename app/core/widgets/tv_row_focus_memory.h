#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavix {

// The last focused card of each content row, so that a row rebuilt later
// (back from a detail page, a tab shown again) can put the focus back where
// it was. Holds at most 64 rows; the one remembered first goes when a 65th
// arrives (remembering a known row again keeps its place). UI thread only.
class TvRowFocusMemory {
public:
    static constexpr int kCapacity = 64;

    static void remember(const QString& rowKey, int index);
    // The remembered index, or -1.
    static int lastIndex(const QString& rowKey);
    static void clear();

private:
    static QHash<QString, int>& indexes();
    static QStringList& order();
};

}  // namespace tavix
