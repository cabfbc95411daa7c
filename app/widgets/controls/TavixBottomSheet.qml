import QtQuick
import QtQuick.Controls.Basic
import Tavix

// The themed bottom sheet: a panel rising from the bottom edge on
// surfaceRaised, top corners radius 16, with a drag handle in surfaceHighest.
Drawer {
    id: control

    // The item the keys go back to once the sheet closes (the button that
    // opened it). They go back as the sheet starts to close: the toolkit
    // hands them back only once the sheet has slid away, and then along the
    // window's focus chain as it last stood, which can end on a holder of
    // the page (a loader rebuilt meanwhile) rather than on the opener.
    property Item returnKeysTo: null

    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    topPadding: 28

    onAboutToHide: TvFocus.returnFocus(control.returnKeysTo, control.contentItem ? control.contentItem.parent : null)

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
