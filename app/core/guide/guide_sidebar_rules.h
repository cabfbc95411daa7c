#pragma once

#include <QList>
#include <QString>

#include "core/catalogue/category_with_channels.h"

namespace tavix {

// The guide's category sidebar: item 0 is the live favourites, item i the
// (i - 1)th category.
class GuideSidebarRules {
public:
    static constexpr double kItemExtent = 48;

    enum class Action { None, FocusPrevious, FocusNext, MoveLeft, MoveRight, Select };
    struct KeyResult {
        Action action = Action::None;
        bool handled = false;
    };

    static QString idAtIndex(const QList<CategoryWithChannels>& categories, int index);
    // 0 for the favourites and for an id no category has.
    static int indexOfId(const QList<CategoryWithChannels>& categories, const QString& id);
    // A key-down on item `index` of `categoryCount` + 1 items.
    static KeyResult keyDown(int key, int index, int categoryCount, bool hasMoveLeft);
};

// The scroll offset that puts item `index` of a list of fixed `extent`
// items in the middle of a `viewport`-high view, within 0..`maxOffset`.
double centredScrollOffset(int index, double extent, double viewport, double maxOffset);

}  // namespace tavix
