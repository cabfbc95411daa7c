import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tavix

// A title, a line and a switch. On the TV layout the whole row is the focus
// stop and Select flips the switch; the switch itself takes no focus there.
FocusScope {
    id: row

    property string title: ""
    property string line: ""
    property bool checked: false
    property bool tvLayout: false
    signal toggled(bool checked)

    implicitHeight: layout.implicitHeight + 16
    activeFocusOnTab: true

    Keys.onReturnPressed: row.toggled(!row.checked)
    Keys.onEnterPressed: row.toggled(!row.checked)
    Keys.onSpacePressed: row.toggled(!row.checked)

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: row.activeFocus ? 2 : 0
        border.color: Theme.scheme.primary
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.title
                font: Theme.font("bodyLarge")
                color: Theme.extras.textPrimary
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.line
                font: Theme.font("bodySmall")
                color: Theme.extras.textSecondary
                wrapMode: Text.Wrap
            }
        }
        Switch {
            focusPolicy: row.tvLayout ? Qt.NoFocus : Qt.StrongFocus
            checked: row.checked
            onToggled: row.toggled(checked)
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: row.tvLayout
        onClicked: row.toggled(!row.checked)
    }
}
