import QtQuick
import QtQuick.Controls.Basic
import Tavix

// A pill-shaped text button of the next-episode popup: filled with the
// theme's primary colour when primary, else translucent white with a thin
// outline; outlined in the primary colour while it has the keyboard focus.
AbstractButton {
    id: button

    property bool primary: false
    property string iconName: ""

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    implicitWidth: content.implicitWidth + 32
    implicitHeight: 40

    background: Rectangle {
        radius: height / 2
        color: button.primary ? Theme.scheme.primary : Theme.withAlpha("white", button.hovered ? 0.24 : 0.16)
        border.width: button.activeFocus ? 2 : (button.primary ? 0 : 1)
        border.color: button.activeFocus ? "white" : Theme.withAlpha("white", 0.3)
    }

    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            PlayerIcon {
                visible: button.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: button.iconName
                size: 18
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: button.text
                color: "white"
                font: Theme.font("labelLarge")
            }
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
