import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed linear progress indicator: primary on a surfaceHigh track, at
// least 3 px high; indeterminate shows a moving primary segment.
ProgressBar {
    id: control

    implicitHeight: Math.max(Theme.metrics.progressMinHeight, 3)

    background: Rectangle {
        objectName: "progressTrack"
        implicitWidth: 200
        implicitHeight: Theme.metrics.progressMinHeight
        radius: height / 2
        color: Theme.extras.surfaceHigh
    }

    contentItem: Item {
        implicitWidth: 200
        implicitHeight: Theme.metrics.progressMinHeight
        clip: true

        Rectangle {
            objectName: "progressFill"
            visible: !control.indeterminate
            width: control.visualPosition * parent.width
            height: parent.height
            radius: height / 2
            color: Theme.scheme.primary
        }

        Rectangle {
            id: runner
            visible: control.indeterminate
            width: parent.width * 0.3
            height: parent.height
            radius: height / 2
            color: Theme.scheme.primary
            NumberAnimation on x {
                running: control.indeterminate && control.visible
                from: -runner.width
                to: runner.parent ? runner.parent.width : 0
                duration: 1200
                loops: Animation.Infinite
            }
        }
    }
}
