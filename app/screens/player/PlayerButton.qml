import QtQuick
import QtQuick.Controls.Basic
import Tavix

// A round icon button of the player's overlay; outlined and glowing in the
// theme's primary colour while it has the keyboard focus (Enter or Space
// presses it).
AbstractButton {
    id: button

    property string iconName: "play"
    property real iconSize: 24
    property bool prominent: false
    property string tooltip: ""

    implicitWidth: prominent ? 64 : 44
    implicitHeight: implicitWidth
    focusPolicy: Qt.StrongFocus
    Accessible.name: tooltip
    ToolTip.visible: hovered && tooltip !== ""
    ToolTip.text: tooltip
    ToolTip.delay: 600

    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    background: Rectangle {
        radius: width / 2
        color: button.prominent ? "white" : (button.hovered ? Theme.withAlpha("white", 0.16) : "transparent")
        border.width: button.activeFocus ? 2 : 0
        border.color: Theme.scheme.primary
        Rectangle {
            anchors.fill: parent
            anchors.margins: -4
            radius: width / 2
            color: "transparent"
            border.width: 4
            border.color: Theme.withAlpha(Theme.scheme.primary, 0.35)
            visible: button.activeFocus
        }
    }

    contentItem: Item {
        PlayerIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: button.prominent ? "black" : "white"
        }
    }
}
