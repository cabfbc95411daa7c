import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed bottom sheet: a panel rising from the bottom edge on
// surfaceRaised, top corners radius 16, with a drag handle in surfaceHighest.
Drawer {
    id: control

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    topPadding: 28

    background: Item {
        RoundedBox {
            objectName: "bottomSheetBackground"
            anchors.fill: parent
            topLeft: Theme.metrics.bottomSheetRadius
            topRight: Theme.metrics.bottomSheetRadius
            fillColor: Theme.extras.surfaceRaised
        }
        Rectangle {
            objectName: "bottomSheetHandle"
            width: 32
            height: 4
            radius: 2
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            color: Theme.extras.surfaceHighest
        }
    }
}
