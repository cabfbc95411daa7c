import QtQuick
import QtQuick.Controls.Basic
import Tavix

// Shows the messages of the app's snack-bar messenger (`service`) at the
// bottom of the window, one at a time; the service decides when each goes.
Item {
    id: host

    property QtObject service: null
    readonly property bool showing: service !== null && service.showing

    Rectangle {
        id: bar
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.showing ? 24 : -height
        width: Math.min(host.width - 32, Math.max(288, content.implicitWidth + 32))
        height: content.implicitHeight + 28
        radius: 8
        color: Theme.extras.surfaceHighest
        border.width: 1
        border.color: Theme.extras.divider
        visible: host.showing || bottomAnimation.running

        Behavior on anchors.bottomMargin {
            NumberAnimation { id: bottomAnimation; duration: 200; easing.type: Easing.OutCubic }
        }

        Row {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            Text {
                objectName: "snackBarText"
                textFormat: Text.PlainText
                width: content.width - (action.visible ? action.width + content.spacing : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: host.service ? host.service.text : ""
                wrapMode: Text.Wrap
                color: Theme.scheme.onSurface
                font: Theme.font("bodyMedium")
            }
            Button {
                id: action
                objectName: "snackBarAction"
                anchors.verticalCenter: parent.verticalCenter
                visible: host.service !== null && host.service.actionLabel !== ""
                text: host.service ? host.service.actionLabel : ""
                flat: true
                onClicked: host.service.triggerAction()
            }
        }
    }
}
