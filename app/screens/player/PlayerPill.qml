import QtQuick
import QtQuick.Controls.Basic
import Tavix

// A pill of the player's bottom bar: a small icon and a label; outlined in
// the theme's primary colour while it has the keyboard focus.
AbstractButton {
    id: pill

    property string iconName: ""

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    implicitWidth: pillRow.implicitWidth + 32
    implicitHeight: 36
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: height / 2
        color: Theme.withAlpha("black", 0.45)
        border.width: pill.activeFocus ? 2 : 1
        border.color: pill.activeFocus ? Theme.scheme.primary : Theme.withAlpha("white", 0.24)
    }
    contentItem: Item {
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 6
            PlayerIcon {
                visible: pill.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: pill.iconName
                size: 18
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: pill.text
                color: "white"
                font: Theme.font("labelLarge")
            }
        }
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
