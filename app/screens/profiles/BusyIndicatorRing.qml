import QtQuick
import Tavix

// A small spinning ring (stroke 2) for a picture that is loading.
Item {
    id: ring
    width: 16
    height: 16
    // Off while the ring sits out of sight (a list's footer far below its
    // view): a ring turning there still makes every frame be drawn again.
    property bool running: true

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: Theme.withAlpha(Theme.extras.textSecondary, 0.35)
    }
    Rectangle {
        width: 4
        height: 4
        radius: 2
        x: ring.width / 2 - 2
        y: 0
        color: Theme.extras.textSecondary
    }
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: ring.visible && ring.running
    }
}
