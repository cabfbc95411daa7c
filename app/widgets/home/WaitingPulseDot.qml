import QtQuick
import Tavix

// A glowing dot that swings between 0.72 and 1.0 of its size, 900 ms each
// way, starting after `startDelay` ms.
Rectangle {
    id: root

    property color tint: Theme.scheme.primary
    property int startDelay: 0

    width: 12
    height: 12
    radius: 6
    color: tint

    Rectangle {
        anchors.centerIn: parent
        width: 16
        height: 16
        radius: 8
        z: -1
        color: Theme.withAlpha(root.tint, 0.35)
    }

    SequentialAnimation on scale {
        id: swing
        running: false
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.72; duration: 900; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.72; to: 1.0; duration: 900; easing.type: Easing.InOutQuad }
    }

    Timer {
        interval: Math.max(1, root.startDelay)
        running: root.visible
        onTriggered: swing.start()
    }
}
