import QtQuick
import Tavix

// "Nothing to show": icon, title, subtitle and, only when both a label and an
// action are given, a button that runs the action.
Item {
    id: root

    property string iconName: "movie"
    property string title
    property string subtitle
    property string actionLabel: ""
    property var action: null

    implicitWidth: column.implicitWidth + 64
    implicitHeight: column.implicitHeight + 64

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.max(0, root.width - 64)

        TavixIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.iconName
            size: 64
            color: Theme.extras.textMuted
        }
        Item { width: 1; height: 16 }
        TavixText {
            objectName: "emptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: "titleMedium"
            text: root.title
            color: Theme.extras.textSecondary
        }
        Item { width: 1; height: 8 }
        TavixText {
            objectName: "emptySubtitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textStyle: "bodySmall"
            text: root.subtitle
            color: Theme.extras.textMuted
        }
        Item {
            width: 1
            height: 24
            visible: actionButton.visible
        }
        TavixButton {
            id: actionButton
            objectName: "emptyAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: root.actionLabel !== "" && typeof root.action === "function"
            variant: "filled"
            iconName: "add"
            text: root.actionLabel
            onClicked: root.action()
        }
    }
}
