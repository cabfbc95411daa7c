import QtQuick
import QtQuick.Controls.Basic
import Tavix

// One row of a player picker: its mark and its label, in the accent colour
// while marked; Enter or a tap chooses it.
AbstractButton {
    id: row

    property bool marked: false

    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: marked
    implicitWidth: content.implicitWidth + 24
    implicitHeight: 44

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // Up and Down walk the rows (and the dialog's other controls).
    Keys.onUpPressed: {
        const previous = nextItemInFocusChain(false)
        if (previous)
            previous.forceActiveFocus()
    }
    Keys.onDownPressed: {
        const next = nextItemInFocusChain(true)
        if (next)
            next.forceActiveFocus()
    }

    background: Rectangle {
        radius: 8
        color: row.activeFocus ? Theme.withAlpha("white", 0.12)
             : row.hovered ? Theme.withAlpha("white", 0.06) : "transparent"
        border.width: row.activeFocus ? 2 : 0
        border.color: Theme.scheme.primary
    }

    contentItem: Item {
        Row {
            id: content
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            RadioIndicator {
                objectName: "pickerRowMark"
                anchors.verticalCenter: parent.verticalCenter
                selected: row.marked
            }
            Text {
                objectName: "pickerRowLabel"
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: row.text
                color: row.marked ? Theme.scheme.primary : "white"
                font: Theme.font("bodyLarge")
            }
        }
    }
}
