import QtQuick
import Tavix

// Under every row of posters. The caller puts its horizontal list (a ListView
// or Flickable) inside and names it as `row`. The row drags with mouse, touch
// and pen as any Flickable does; Shift plus a wheel turn (or a trackpad
// swipe) moves it sideways, within its ends, without animation. Without
// Shift the wheel passes on to the page.
Item {
    id: root

    default property alias content: holder.data
    property Flickable row: null

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function scrollBy(deltaY, deltaX) {
        const r = root.row
        if (!r)
            return false
        const minX = r.originX
        const maxX = r.originX + r.contentWidth - r.width
        r.contentX = Responsive.shiftWheelScrollOffset(r.contentX, minX, maxX, deltaY, deltaX)
        return true
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    // Above the row, so that it sees a Shift-wheel event before the row does.
    Item {
        anchors.fill: parent
        WheelHandler {
            objectName: "shiftWheel"
            target: null
            acceptedModifiers: Qt.ShiftModifier
            onWheel: event => {
                // Qt counts a turn away from the user as positive; the row's
                // offset grows the other way.
                const dy = event.pixelDelta.y !== 0 ? -event.pixelDelta.y : -event.angleDelta.y
                const dx = event.pixelDelta.x !== 0 ? -event.pixelDelta.x : -event.angleDelta.x
                event.accepted = root.scrollBy(dy, dx)
            }
        }
    }
}
