import QtQuick
import QtQuick.Layouts
import Tavix

// An option card of the wizard's source step: a radio ring, the title and
// the line; its content shows only while it is selected. Enter, Space or a
// tap on the title row selects it.
FocusScope {
    id: card

    property string title: ""
    property string line: ""
    property bool selected: false
    default property alias content: holder.data
    signal chosen()

    implicitHeight: frame.implicitHeight
    activeFocusOnTab: true

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
                || event.key === Qt.Key_Select) {
            event.accepted = true
            card.chosen()
        }
    }

    Rectangle {
        id: frame
        width: parent.width
        implicitHeight: column.implicitHeight + 24
        radius: 12
        color: "transparent"
        border.width: card.selected || card.activeFocus ? 2 : 1
        border.color: card.activeFocus ? "white" : card.selected ? Theme.scheme.primary : Theme.extras.divider

        ColumnLayout {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    width: 20
                    height: 20
                    radius: 10
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.scheme.primary
                    Rectangle {
                        anchors.centerIn: parent
                        width: 10
                        height: 10
                        radius: 5
                        visible: card.selected
                        color: Theme.scheme.primary
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        text: card.title
                        font: Theme.font("titleMedium")
                        color: Theme.extras.textPrimary
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: card.line
                        wrapMode: Text.Wrap
                        font: Theme.font("bodySmall")
                        color: Theme.extras.textSecondary
                    }
                }
                TapHandler { onTapped: card.chosen() }
            }
            Item {
                id: holder
                Layout.fillWidth: true
                visible: card.selected && children.length > 0
                implicitHeight: childrenRect.height
            }
        }
    }
}
