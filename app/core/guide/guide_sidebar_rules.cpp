/*
 * Maps sidebar positions to category ids and back, turns key presses into focus actions and works
 * out centred scroll offsets. It holds no state: the caller passes the position in and carries out
 * the returned action.
 */
#include "core/guide/guide_sidebar_rules.h"

#include <Qt>
#include <algorithm>

#include "core/guide/guide_channel_source.h"

namespace tavix {

QString GuideSidebarRules::idAtIndex(const QList<CategoryWithChannels>& categories, int index) {
    // With three categories, index 3 gives categories[2], while 0, 4 and negatives fall back to
    // the favourites.
    if (index <= 0 || index > categories.size())
        return QString::fromLatin1(kLiveFavoritesId);
    return categories[index - 1].id;
}

int GuideSidebarRules::indexOfId(const QList<CategoryWithChannels>& categories, const QString& id) {
    for (qsizetype i = 0; i < categories.size(); ++i) {
        if (categories[i].id == id)
            return int(i) + 1;
    }
    return 0;
}

GuideSidebarRules::KeyResult GuideSidebarRules::keyDown(int key, int index, int categoryCount,
                                                        bool hasMoveLeft) {
    switch (key) {
        case Qt::Key_Up:
            // At the top, Up does nothing yet counts as handled, so it is not passed on. The same
            // goes for Down at index categoryCount, the last item.
            return {index >= 1 ? Action::FocusPrevious : Action::None, true};
        case Qt::Key_Down:
            return {index < categoryCount ? Action::FocusNext : Action::None, true};
        case Qt::Key_Left:
            // Without a side menu the key goes on to the enclosing handlers.
            return hasMoveLeft ? KeyResult{Action::MoveLeft, true} : KeyResult{};
        case Qt::Key_Right:
            return {Action::MoveRight, true};
        case Qt::Key_Select:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {Action::Select, true};
        default:
            return {};
    }
}

double centredScrollOffset(int index, double extent, double viewport, double maxOffset) {
    // Index 10 with extent 48 and viewport 480 gives 480 - 240 + 24 = 264; index 0 gives -216,
    // raised to 0.
    const double target = index * extent - viewport / 2 + extent / 2;
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

}  // namespace tavix
