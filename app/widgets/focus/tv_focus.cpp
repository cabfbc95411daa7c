/*
 * Moves the key focus between items by their geometry and scrolls flickables to keep the focused
 * item in view. Directional moves collect the focus stops below the window's content item, compare
 * them in its coordinates and focus the chosen one. Scrolling waits for the event loop, measures
 * the item within the flickable's content, limits the offset to the scrollable range and animates
 * to it. The methods that take or return focus first check who holds it, so that keys in use
 * elsewhere stay there.
 */
#include "tv_focus.h"

#include <QEasingCurve>
#include <QPointer>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "core/layout/responsive.h"
#include "core/widgets/tv_row_focus_memory.h"
#include "core/widgets/tv_vertical_navigation.h"

namespace tavix {

namespace {

constexpr int kScrollMs = 150;
constexpr int kRowScrollMs = 260;

bool isFlickable(const QQuickItem* item) {
    // Matched by class name, because the C++ class is private to Qt Quick; ListView and GridView
    // pass too, as they derive from it.
    return item && item->inherits("QQuickFlickable");
}

bool scrollsHorizontally(const QQuickItem* flickable) {
    const QVariant orientation = flickable->property("orientation");
    if (orientation.isValid())  // ListView
        return orientation.toInt() == Qt::Horizontal;
    // Flickable.HorizontalFlick (1), or AutoFlickDirection (0) with wider content.
    const int direction = flickable->property("flickableDirection").toInt();
    if (direction == 1)
        return true;
    if (direction == 0)
        return flickable->property("contentWidth").toDouble() > flickable->width();
    // A flickable set to flick both ways (3) ends here and is treated as vertical by
    // scrollsVertically().
    return false;
}

bool scrollsVertically(const QQuickItem* flickable) {
    const QVariant orientation = flickable->property("orientation");
    if (orientation.isValid())
        return orientation.toInt() == Qt::Vertical;
    const int direction = flickable->property("flickableDirection").toInt();
    if (direction == 2)  // VerticalFlick
        return true;
    if (direction == 0)
        return flickable->property("contentHeight").toDouble() > flickable->height();
    return direction == 3;  // HorizontalAndVerticalFlick
}

void animateTo(QQuickItem* flickable, const char* property, double target, int durationMs = kScrollMs) {
    // No start value is set, so the movement begins at the current offset. Starting it stops an
    // animation already running on the same property, so quick focus changes do not pull the view
    // two ways. The flickable owns the animation in case it goes away first.
    auto* animation = new QPropertyAnimation(flickable, property, flickable);
    animation->setDuration(durationMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Where the content offset puts `leading`..`leading + extent` (content
// coordinates) at `alignment` of the viewport, within the scrollable's range.
// The offsets a flickable can rest at along one axis: its margins (a list's
// leftMargin, say) lie before its origin and after its content.
struct ScrollRange {
    double lowest = 0;
    double highest = 0;
};

ScrollRange scrollRangeOf(const QQuickItem* flickable, bool horizontal) {
    const double origin = flickable->property(horizontal ? "originX" : "originY").toDouble();
    const double content = flickable->property(horizontal ? "contentWidth" : "contentHeight").toDouble();
    const double leading = flickable->property(horizontal ? "leftMargin" : "topMargin").toDouble();
    const double trailing = flickable->property(horizontal ? "rightMargin" : "bottomMargin").toDouble();
    const double viewport = horizontal ? flickable->width() : flickable->height();
    const double lowest = origin - leading;
    // Content shorter than the viewport would put the end before the start, and std::clamp() needs
    // them in order, so the end is raised to the start. With origin 0, margins of 40, content of
    // 1000 and a viewport of 600, the range is -40 to 440.
    return {lowest, std::max(lowest, origin + content + trailing - viewport)};
}

double offsetFor(double leading, double extent, double viewport, ScrollRange range, double alignment) {
    // Alignment shares out the space the item leaves free: 0 puts it at the leading edge, 1 at the
    // trailing one. An item of 200 at 900 in a viewport of 600 with 0.5 gives 900 - 400 * 0.5 =
    // 700, which a range ending at 440 cuts to 440.
    const double target = leading - (viewport - extent) * alignment;
    return std::clamp(target, range.lowest, range.highest);
}

void afterCurrentEvents(QQuickItem* item, std::function<void(QQuickItem*)> action) {
    QPointer<QQuickItem> guard(item);
    // With the item as context, the timer does not fire once the item is destroyed; the window
    // check also skips an item taken out of its window in the meantime.
    QTimer::singleShot(0, item, [guard, action = std::move(action)] {
        if (guard && guard->window())
            action(guard);
    });
}

}  // namespace

namespace {

bool isFocusStop(const QQuickItem* item) {
    // Visibility and enabled state include those of the ancestors. An item without area is
    // refused, as there is nothing to measure a direction from.
    return item->activeFocusOnTab() && item->isVisible() && item->isEnabled() && item->width() > 0 &&
           item->height() > 0;
}

// Walks depth first, a parent before its children, so the order follows the item tree and not the
// screen. A hidden item ends its branch, while one that is merely no stop is still searched.
void collectStops(QQuickItem* item, std::vector<QQuickItem*>& stops) {
    if (!item->isVisible())
        return;
    if (isFocusStop(item))
        stops.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectStops(child, stops);
}

}  // namespace

bool TvFocus::moveFocus(QQuickItem* from, int key) {
    if (!from || !from->window())
        return false;
    // The focus stop that holds the focus item (a card holds its content).
    QQuickItem* current = from;
    while (current && !isFocusStop(current))
        current = current->parentItem();
    // With no stop up the chain, the starting item itself becomes the point of departure, and the
    // block below tries to enter it.
    if (!current)
        current = from;
    QQuickItem* root = from->window()->contentItem();
    // Keys resting on a holder that is no stop (a loader the page stack gave
    // them back to) enter it at its first stop: measured from the holder's
    // whole area, no stop inside it lies in any direction.
    if (!isFocusStop(current)) {
        std::vector<QQuickItem*> inside;
        for (QQuickItem* child : current->childItems())
            collectStops(child, inside);
        if (!inside.empty()) {
            inside.front()->forceActiveFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    std::vector<QQuickItem*> stops;
    collectStops(root, stops);

    const QRectF here = current->mapRectToItem(root, QRectF(0, 0, current->width(), current->height()));
    QQuickItem* best = nullptr;
    double bestScore = 0;
    for (QQuickItem* candidate : stops) {
        // Containers and contents of the current stop share its area, so they are not neighbours
        // to travel to.
        if (candidate == current || current->isAncestorOf(candidate) || candidate->isAncestorOf(current))
            continue;
        const QRectF there =
            candidate->mapRectToItem(root, QRectF(0, 0, candidate->width(), candidate->height()));
        double along = 0;   // distance in the direction of travel
        double across = 0;  // offset across it
        switch (key) {
            case Qt::Key_Right:
                along = there.left() - here.right();
                across = std::abs(there.center().y() - here.center().y());
                break;
            case Qt::Key_Left:
                along = here.left() - there.right();
                across = std::abs(there.center().y() - here.center().y());
                break;
            case Qt::Key_Down:
                along = there.top() - here.bottom();
                across = std::abs(there.center().x() - here.center().x());
                break;
            case Qt::Key_Up:
                along = here.top() - there.bottom();
                across = std::abs(there.center().x() - here.center().x());
                break;
            default:
                return false;
        }
        // Overlapping items count as adjacent; items behind do not count.
        if (along < -1.0)
            continue;
        // An overlap of up to one unit still gets here and counts as a gap of 0. Sideways offset
        // weighs double, which favours stops in line with the current one: a gap of 100 with an
        // offset of 10 scores 120 and beats a gap of 20 with an offset of 60, which scores 140. On
        // equal scores the stop collected first stays.
        const double score = std::max(0.0, along) + 2.0 * across;
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    if (!best)
        return false;
    best->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

bool TvFocus::takeFreeFocus(QQuickItem* item) {
    if (!item || !item->window())
        return false;
    const QQuickItem* active = item->window()->activeFocusItem();
    if (!active || active == item || active->isAncestorOf(item))
        item->forceActiveFocus();
    // Read again, because forcing focus on a focus scope can land it on an item inside. Focus that
    // was already inside the item was left alone above and also counts as success.
    active = item->window()->activeFocusItem();
    return active && (active == item || item->isAncestorOf(active));
}

bool TvFocus::mayPlaceFocus(QQuickItem* scope) const {
    if (!scope || !scope->window())
        return false;
    const QQuickItem* active = scope->window()->activeFocusItem();
    return !active || active == scope || active->isAncestorOf(scope) || scope->isAncestorOf(active);
}

bool TvFocus::returnFocus(QQuickItem* opener, QQuickItem* leaving) {
    if (!opener || !opener->window() || !opener->isVisible() || !opener->isEnabled())
        return false;
    const QQuickItem* active = opener->window()->activeFocusItem();
    // Focus on an ancestor of the opener counts as free, but focus on an item inside the opener
    // does not, so a child that already has the keys keeps them.
    const bool free = !active || active == opener || active->isAncestorOf(opener) ||
                      (leaving && (active == leaving || leaving->isAncestorOf(active)));
    if (free)
        opener->forceActiveFocus(Qt::PopupFocusReason);
    // Asked of the opener afterwards, so the answer is also true when it is a focus scope whose
    // child held the keys all along.
    return opener->hasActiveFocus();
}

bool TvFocus::itemInTvLayout(const QQuickItem* item) {
    return item && item->window() && Responsive::isTVLayout(QSizeF(item->window()->width(), 0));
}

void TvFocus::centerTvFocusedElement(QQuickItem* item) {
    if (!itemInTvLayout(item))
        return;
    afterCurrentEvents(item, [](QQuickItem* element) {
        QQuickItem* flickable = element->parentItem();
        while (flickable && !isFlickable(flickable))
            flickable = flickable->parentItem();
        if (!flickable || !scrollsHorizontally(flickable))
            return;
        auto* content = flickable->property("contentItem").value<QQuickItem*>();
        if (!content)
            return;
        // Measured in the content item's coordinates, which contentX counts in as well, so the
        // present scroll position does not shift the result.
        const double x = element->mapToItem(content, QPointF(0, 0)).x();
        const double target =
            offsetFor(x, element->width(), flickable->width(), scrollRangeOf(flickable, true), 0.5);
        animateTo(flickable, "contentX", target);
    });
}

void TvFocus::ensureVerticalFocusVisible(QQuickItem* item) {
    if (!itemInTvLayout(item))
        return;
    afterCurrentEvents(item, [](QQuickItem* element) {
        // The walk goes on after a match, so nested vertical flickables are all scrolled, and one
        // without a content item is passed over instead of ending the walk.
        for (QQuickItem* flickable = element->parentItem(); flickable; flickable = flickable->parentItem()) {
            if (!isFlickable(flickable) || !scrollsVertically(flickable))
                continue;
            auto* content = flickable->property("contentItem").value<QQuickItem*>();
            if (!content)
                continue;
            const double y = element->mapToItem(content, QPointF(0, 0)).y();
            // The 0.15 applies to the space left free: an item of 100 in a viewport of 600 gets 75
            // above it, unless the range ends sooner.
            const double target =
                offsetFor(y, element->height(), flickable->height(), scrollRangeOf(flickable, false), 0.15);
            animateTo(flickable, "contentY", target);
        }
    });
}

void TvFocus::centerRow(QQuickItem* row) {
    if (!itemInTvLayout(row))
        return;
    afterCurrentEvents(row, [](QQuickItem* item) {
        // The row may have been hidden between the call and this later turn.
        if (!item->isVisible())
            return;
        QQuickItem* flickable = item->parentItem();
        // Horizontal flickables on the way up are passed over, unlike in centerTvFocusedElement(),
        // which stops at the nearest flickable of either kind.
        while (flickable && !(isFlickable(flickable) && scrollsVertically(flickable)))
            flickable = flickable->parentItem();
        if (!flickable)
            return;
        auto* content = flickable->property("contentItem").value<QQuickItem*>();
        if (!content)
            return;
        // A flickable that has no height yet counts as 1 high, so the alignment is worked out from
        // a positive viewport.
        const double viewport = flickable->height() > 0 ? flickable->height() : 1;
        const double alignment = TvVerticalNavigation::rowAlignment(viewport, item->height());
        const double y = item->mapToItem(content, QPointF(0, 0)).y();
        const double target =
            offsetFor(y, item->height(), viewport, scrollRangeOf(flickable, false), alignment);
        animateTo(flickable, "contentY", target, kRowScrollMs);
    });
}

bool TvFocus::moveToNeighbourRow(QQuickItem* row, int key) {
    if ((key != Qt::Key_Down && key != Qt::Key_Up) || !itemInTvLayout(row))
        return false;
    QQuickItem* focused = row->window()->activeFocusItem();
    // The row's rectangle is the reference for the choice, so a row without area cannot be used.
    if (!focused || row->width() <= 0 || row->height() <= 0)
        return false;
    QQuickItem* root = row->window()->contentItem();
    const auto windowRect = [root](const QQuickItem* item) {
        return item->mapRectToItem(root, QRectF(0, 0, item->width(), item->height()));
    };
    std::vector<QQuickItem*> stops;
    collectStops(root, stops);
    std::vector<QQuickItem*> candidates;
    QList<QRectF> rects;
    for (QQuickItem* stop : stops) {
        if (stop == focused || stop->isAncestorOf(focused))
            continue;
        candidates.push_back(stop);
        rects.append(windowRect(stop));
    }
    // The rectangles were added in step with the candidates, so the index returned picks the
    // matching item; skipping a stop in one list alone would focus the wrong one. A negative index
    // means no neighbour, and the focus stays put.
    const int chosen = TvVerticalNavigation::chooseNeighbour(windowRect(row), windowRect(focused), rects,
                                                             key == Qt::Key_Down);
    if (chosen < 0)
        return false;
    candidates[static_cast<size_t>(chosen)]->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

void TvFocus::rememberRowFocus(const QString& rowKey, int index) {
    TvRowFocusMemory::remember(rowKey, index);
}

int TvFocus::rememberedRowFocus(const QString& rowKey) const {
    return TvRowFocusMemory::lastIndex(rowKey);
}

}  // namespace tavix
