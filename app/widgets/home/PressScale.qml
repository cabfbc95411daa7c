import QtQuick

// Press feedback around a tappable element: the content shrinks to 0.97
// while a pointer is down and springs back when it is lifted or cancelled.
// The watcher sits on top but only observes (a passive grab), so the press
// and the tap still reach the content, which handles them.
Item {
    id: root

    default property alias content: holder.data
    readonly property bool pressed: pointWatcher.active

    Item {
        id: holder
        anchors.fill: parent
        transformOrigin: Item.Center
        scale: root.pressed ? 0.97 : 1.0
        Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    Item {
        anchors.fill: parent
        z: 1
        PointHandler {
            id: pointWatcher
            objectName: "pressScaleWatcher"
        }
    }
}
