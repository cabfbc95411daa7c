import QtQuick
import Tavix

// Placed inside a list, grid or other Flickable (`target`): pulling it down
// past its top by `distance` and letting go asks for `refresh()` once. The
// ring shows while letting go would refresh.
Rectangle {
    id: pull

    required property Flickable target
    property real distance: 80
    property bool armed: false

    signal refresh()

    visible: armed
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: 12
    z: 5
    width: 28
    height: 28
    radius: 14
    color: "transparent"
    border.width: 2.5
    border.color: Theme.scheme.primary

    Connections {
        target: pull.target
        function onContentYChanged() {
            const flick = pull.target
            if (flick.dragging && flick.contentY < flick.originY - flick.topMargin - pull.distance)
                pull.armed = true
        }
        function onDraggingChanged() {
            if (pull.target.dragging)
                return
            const release = pull.armed
            pull.armed = false
            if (release)
                pull.refresh()
        }
    }
}
